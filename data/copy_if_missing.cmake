# Copies SOURCE to TARGET unless TARGET exists: a file the user may have changed in the program
# folder (the selected paint sets) is kept when the delivered one changes. An existing target is
# only touched, so the build sees it as up to date.
if(EXISTS "${TARGET}")
  file(TOUCH_NOCREATE "${TARGET}")
else()
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
