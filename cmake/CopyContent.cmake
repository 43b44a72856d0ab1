# Script mode: cmake -DSOURCE=<content> -DDEST=<folder> [-DLOCALE=<folder of .po>]
#                    [-DFONT=<font file>] -P CopyContent.cmake
# Copies the game's content to DEST (a fresh copy, so removed files go too),
# the translations into DEST/locale and a font into DEST/fonts, and writes
# DEST/files.txt, the list of content names that packed assets (Android)
# cannot list by themselves.
file(REMOVE_RECURSE "${DEST}")
file(COPY "${SOURCE}/" DESTINATION "${DEST}" PATTERN "README.md" EXCLUDE)
if(LOCALE)
  file(GLOB catalogs "${LOCALE}/*.po")
  file(COPY ${catalogs} DESTINATION "${DEST}/locale")
endif()
if(FONT)
  file(COPY "${FONT}" DESTINATION "${DEST}/fonts")
endif()
file(GLOB_RECURSE names RELATIVE "${DEST}" "${DEST}/*")
list(SORT names)
list(JOIN names "\n" listing)
file(WRITE "${DEST}/files.txt" "${listing}\n")
