# Writes the site's service worker: TEMPLATE with its version, the first 16 hex digits of a hash
# of the site's FILES (comma-separated, in SITE), their list and the first 16 hex digits of each
# one's SHA-256.
# cmake -DTEMPLATE=... -DSITE=... -DFILES=a,b,c -DOUTPUT=... -P stamp-worker.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
set(QX_SITE_FILES "")
set(QX_SITE_HASHES "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${hash} ${file}\n")
  string(APPEND QX_SITE_FILES "'${file}', ")
  string(SUBSTRING ${hash} 0 16 short)
  string(APPEND QX_SITE_HASHES "'${file}': '${short}', ")
endforeach()
string(SHA256 QX_SITE_VERSION "${hashes}")
string(SUBSTRING ${QX_SITE_VERSION} 0 16 QX_SITE_VERSION)
string(REGEX REPLACE ", $" "" QX_SITE_FILES "${QX_SITE_FILES}")
string(REGEX REPLACE ", $" "" QX_SITE_HASHES "${QX_SITE_HASHES}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
