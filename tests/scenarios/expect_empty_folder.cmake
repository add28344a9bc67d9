# Passes when FOLDER holds no files (cmake -DFOLDER=... -P expect_empty_folder.cmake).
file(GLOB left "${FOLDER}/*")
if(left)
  message(FATAL_ERROR "files left in ${FOLDER}: ${left}")
endif()
