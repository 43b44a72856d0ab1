# Script mode: cmake -DSOURCE=<content> -DDEST=<folder> -P CopyContent.cmake
# Copies the game's content to DEST (a fresh copy, so removed files go too)
# and writes DEST/files.txt, the list of content names that packed assets
# (Android) cannot list by themselves.
file(REMOVE_RECURSE "${DEST}")
file(COPY "${SOURCE}/" DESTINATION "${DEST}" PATTERN "README.md" EXCLUDE)
file(GLOB_RECURSE names RELATIVE "${DEST}" "${DEST}/*")
list(SORT names)
list(JOIN names "\n" listing)
file(WRITE "${DEST}/files.txt" "${listing}\n")
