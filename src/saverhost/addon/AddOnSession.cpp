// Loading the add-on with its settings, and storing them back.
#include "addon/AddOnSession.h"

#include "support/Failure.h"
#include "support/Warning.h"

namespace saverhost {

AddOnSession::AddOnSession(const std::filesystem::path& image, SettingsUse use) :
	fImage(image)
{
	try {
		fStore.emplace(SettingsStore::DefaultFolder(), fImage.Name());
		// Refused before anything is drawn, not after.
		if (use == SettingsUse::Changes)
			fStore->CheckSave();
		fState = fStore->Load();
		if (!fStore->Warning().empty())
			warn(fStore->Warning());
	} catch (const Failure& failure) {
		if (use == SettingsUse::Changes)
			throw;
		warn(std::string(failure.what()) + "; using the add-on's defaults");
		fState.MakeEmpty();
	}
}

BScreenSaver&
AddOnSession::CreateSaver(BMessage state)
{
	fSaver = fImage.Instantiate(&state);
	return *fSaver;
}

BMessage
AddOnSession::SaverState() const
{
	BMessage state;
	fSaver->SaveState(&state);
	return state;
}

void
AddOnSession::Store(const BMessage& state)
{
	fStore.value().Save(state);
	if (!fStore->KeptAside().empty())
		warn("the damaged settings were kept as " + fStore->KeptAside().string());
}

} // namespace saverhost
