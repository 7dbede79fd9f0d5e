// A manual page's template: hand-written roff with a line "@NAME@" where each generated part goes.
#ifndef SAVERHOST_MANUAL_TEMPLATE_H
#define SAVERHOST_MANUAL_TEMPLATE_H

#include <map>
#include <string>
#include <string_view>

namespace saverhost {

// The generated parts of a page by marker name ("OPTIONS" for the line "@OPTIONS@"), as roff.
using ManualParts = std::map<std::string, std::string>;

// The page: each marker line replaced by its part. Throws Failure naming the template for a
// marker without a part and for a part without a marker, so that neither the template nor the
// generator can drop one unnoticed.
std::string fillTemplate(std::string_view text, const ManualParts& parts, std::string_view name);

} // namespace saverhost

#endif
