#!/bin/sh
# The long form of the save-safety tests: 1000 kills of a game in the middle
# of saving (the tests run 150), on an existing release build.
set -eu
cd "$(dirname "$0")/.."
FM_SAVE_KILLS="${FM_SAVE_KILLS:-1000}" build/release/tests/fm_tests --gtest_filter='SaveWrites.*'
