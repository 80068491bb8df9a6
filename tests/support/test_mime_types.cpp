/*
 * Supplies the MIME type definitions that the tests share, as one constant piece of XML. Some
 * types can be found by name only, some by content only and some by both, so each way of finding a
 * type can be tested apart.
 */
#include "tests/support/test_mime_types.h"

namespace orvane::testing {

std::string_view testMimeTypes() {
    // The view refers to a string literal, so it stays valid for the whole run. The text has no
    // root element and needs one around it to be a document. The magic ranges end at 6000 and
    // 20000, beyond 4096 and 16384, so a match near their ends takes reading past those sizes.
    return R"(
  <mime-type type="image/x-orvane-picture">
    <glob pattern="*.pic"/>
    <magic priority="50"><match type="string" offset="0" value="PIC!"/></magic>
  </mime-type>
  <mime-type type="application/x-orvane-sure">
    <magic priority="80"><match type="string" offset="0" value="SURE"/></magic>
  </mime-type>
  <mime-type type="application/x-orvane-likely">
    <magic priority="79"><match type="string" offset="0" value="LIKE"/></magic>
  </mime-type>
  <mime-type type="application/x-orvane-deep">
    <magic priority="50"><match type="string" offset="0:6000" value="DEEP"/></magic>
  </mime-type>
  <mime-type type="application/x-orvane-abyss">
    <magic priority="50"><match type="string" offset="0:20000" value="ABYSS"/></magic>
  </mime-type>
  <mime-type type="application/x-orvane-alpha"><glob pattern="*.dual" weight="60"/></mime-type>
  <mime-type type="image/x-orvane-beta">
    <sub-class-of type="image/x-orvane-picture"/>
    <glob pattern="*.dual" weight="50"/>
  </mime-type>
  <mime-type type="text/x-orvane-gamma"><glob pattern="*.dual" weight="40"/></mime-type>
  <mime-type type="application/x-orvane-old"><glob pattern="*.old"/></mime-type>
  <mime-type type="application/x-desktop">
    <sub-class-of type="text/plain"/>
    <glob pattern="*.desktop"/>
    <magic priority="50"><match type="string" offset="0:32" value="[Desktop Entry]"/></magic>
  </mime-type>
  <mime-type type="text/plain"><glob pattern="*.txt"/></mime-type>
)";
}

} // namespace orvane::testing
