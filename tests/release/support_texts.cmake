# The contact as a build with SUPPORT_CONTACT (given by -D, UTF-8) names it:
# writes SUPPORT_TEXT to TEXT_OUT, the DLL's resource script to RC_OUT, the
# check program's texts (in UTF-8, before they become Windows-1250) to
# CHECK_TEXTS_OUT and its resource script to CHECK_RC_OUT.
#   cmake -DSUPPORT_CONTACT=... -DTEXT_OUT=... -DRC_OUT=... -DCHECK_TEXTS_OUT=...
#         -DCHECK_RC_OUT=... -DPROJECT_VERSION=1.2.3 -DPLUGIN_TITLE=... -P this file
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/support_contact.cmake)
support_contact_texts()
string(REPLACE "." ";" parts "${PROJECT_VERSION}")
list(GET parts 0 PROJECT_VERSION_MAJOR)
list(GET parts 1 PROJECT_VERSION_MINOR)
list(GET parts 2 PROJECT_VERSION_PATCH)
file(WRITE "${TEXT_OUT}" "${SUPPORT_TEXT}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/../../frame/version.rc.in "${RC_OUT}" @ONLY)
include(${CMAKE_CURRENT_LIST_DIR}/../../check/check_texts.cmake)
check_texts(check_texts "${SUPPORT_TEXT}")
file(WRITE "${CHECK_TEXTS_OUT}" "${check_texts}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/../../check/version.rc.in "${CHECK_RC_OUT}" @ONLY)
