# Run as a script (cmake -P): fails when a source file outside the engine's detail folders
# includes a MuPDF header or speaks MuPDF (fz_ names, FZ_ constants, pdf_ calls, PDF_NAME), so
# that only the detail folders of src/pdf, src/pdf/tools and src/pdf/annotations depend on the
# library's interface.
# Expects SOURCE_DIR (the checkout) and STAMP (touched when the tree is clean).
set(_patterns
  "#[ \t]*include[ \t]*[<\"]mupdf/"
  "(^|[^A-Za-z0-9_:])(fz_[a-z0-9_]+|FZ_[A-Z0-9_]+|PDF_NAME)"
  "(^|[^A-Za-z0-9_:.>])pdf_[a-z0-9_]+[ \t]*\\(")
list(JOIN _patterns "|" _regex)

file(GLOB_RECURSE _files
  "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.c"
  "${SOURCE_DIR}/tools/*.cpp" "${SOURCE_DIR}/tools/*.h"
  "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/bench/*.h"
  "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/tests/*.h"
  "${SOURCE_DIR}/fuzz/*.cpp" "${SOURCE_DIR}/fuzz/*.h")
set(_found "")
foreach(_file IN LISTS _files)
  file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_file}")
  if(_rel MATCHES "^src/pdf/((tools|annotations)/)?detail/")
    continue()
  endif()
  file(STRINGS "${_file}" _lines REGEX "${_regex}")
  foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    string(APPEND _found "\n  ${_rel}: ${_line}")
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "MuPDF is used outside the engine's detail folders; move it "
                      "into a helper there:${_found}")
endif()
file(TOUCH "${STAMP}")
