# Writes a brotli and a gzip twin beside each of SITE's files that compress (FILES, separated by commas), as
# a host would send them: name.br and name.gz. The files the host cannot shrink (PNG) have none.
string(REPLACE "," ";" _files "${FILES}")
foreach(_file IN LISTS _files)
  set(_path ${SITE}/${_file})
  execute_process(COMMAND ${BROTLI} --force --no-copy-stat --quality=11 --output=${_path}.br ${_path}
                  RESULT_VARIABLE _brotli)
  # -n: no name or time in the header, so the same file gives the same bytes.
  execute_process(COMMAND ${GZIP} -9 -n -c ${_path} OUTPUT_FILE ${_path}.gz RESULT_VARIABLE _gzip)
  if(NOT _brotli EQUAL 0 OR NOT _gzip EQUAL 0)
    message(FATAL_ERROR "compressing ${_path} failed")
  endif()
endforeach()
