# Writes SITE/sw.js from TEMPLATE: @FILES@ becomes the list of the site's files, @VERSION@ a
# digest of their contents.
file(GLOB _files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM _files sw.js)
# The compressed twins are the same files as the host sends them; the browser keeps them decoded.
list(FILTER _files EXCLUDE REGEX "\\.(br|gz)$")
list(SORT _files)
set(_digests "")
set(_names "")
foreach(_file IN LISTS _files)
  file(SHA256 ${SITE}/${_file} _digest)
  string(APPEND _digests "${_file}:${_digest}\n")
  string(APPEND _names "  './${_file}',\n")
endforeach()
string(SHA256 VERSION "${_digests}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
set(FILES "  './',\n${_names}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
