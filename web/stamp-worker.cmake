# Writes the site's service worker: TEMPLATE with its version, the first 16 hex digits of a hash
# of the site's FILES (comma-separated, in SITE), and their list.
# cmake -DTEMPLATE=... -DSITE=... -DFILES=a,b,c -DOUTPUT=... -P stamp-worker.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
set(QX_SITE_FILES "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${hash} ${file}\n")
  string(APPEND QX_SITE_FILES "'${file}', ")
endforeach()
string(SHA256 QX_SITE_VERSION "${hashes}")
string(SUBSTRING ${QX_SITE_VERSION} 0 16 QX_SITE_VERSION)
string(REGEX REPLACE ", $" "" QX_SITE_FILES "${QX_SITE_FILES}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
