// Loading the add-on with its settings, and storing them back.
#include "addon/AddOnSession.h"

#include "addon/StateSettings.h"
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

namespace {

// Whether the saver keeps any entry of stored: a file of another add-on's settings put in this
// one's place has entries, but none the saver writes back.
bool
sharesAnEntry(const BMessage& stored, const BMessage& kept)
{
	const char* name = nullptr;
	type_code type = 0;
	for (int32 field = 0; stored.GetInfo(B_ANY_TYPE, field, &name, &type) == B_OK; field++)
		if (kept.HasData(name, B_ANY_TYPE))
			return true;
	return false;
}

} // namespace

BScreenSaver&
AddOnSession::CreateSaver(BMessage state)
{
	const bool first = fSaver == nullptr;
	fSaver = fImage.Instantiate(&state);
	// What the saver keeps tells what of the stored state it read: nothing of a file that is
	// another add-on's, and no entry stored under another type.
	if (first && fStore && !fState.IsEmpty()) {
		const BMessage kept = SaverState();
		if (!sharesAnEntry(fState, kept)) {
			warn(fStore->File().string() + ": holds none of the entries " + fImage.Name()
				+ " keeps, so it is likely another add-on's; using the add-on's defaults (the file "
				  "is kept aside at the next save)");
			fStore->KeepAsideAtNextSave();
		}
		for (const std::string& line : mistypedStoredEntries(fState, kept))
			warn(line);
	}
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
