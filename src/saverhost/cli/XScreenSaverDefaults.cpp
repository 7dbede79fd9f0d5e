// Each option-file default the line leaves unset added as a setting of its entry.
#include "cli/XScreenSaverDefaults.h"

#include <algorithm>

namespace saverhost {

void
addOptionDefaults(const OptionFile& file, std::vector<Setting>& settings)
{
	for (const AddOnOption& option : file.options) {
		if (option.kind != AddOnOption::Kind::Value || option.byDefault.empty())
			continue;
		const bool given = std::any_of(settings.begin(), settings.end(),
			[&](const Setting& setting) { return setting.name == option.entry; });
		if (!given)
			settings.push_back(Setting{option.entry, option.byDefault});
	}
}

} // namespace saverhost
