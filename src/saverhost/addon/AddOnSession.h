// The add-on a command drives: its image, its stored settings and the saver made from them.
#ifndef SAVERHOST_ADD_ON_SESSION_H
#define SAVERHOST_ADD_ON_SESSION_H

#include "addon/AddOnImage.h"
#include "settings/SettingsStore.h"

#include <Message.h>
#include <ScreenSaver.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace saverhost {

// A command that may change the settings fails when they cannot be read, since a save would
// destroy them; any other goes on with the add-on's defaults and a warning.
enum class SettingsUse { ReadOnly, Changes };

// Held for the whole command and released in the reverse order: the saver before the image its
// code lives in. Throws Failure when the image cannot be loaded, and when the settings cannot be
// read for SettingsUse::Changes.
class AddOnSession {
public:
	AddOnSession(const std::filesystem::path& image, SettingsUse use);
	~AddOnSession() { fSaver.reset(); }
	AddOnSession(const AddOnSession&) = delete;
	AddOnSession& operator=(const AddOnSession&) = delete;

	BScreenSaver& CreateSaver(BMessage state);
	// The saver CreateSaver made, until DeleteSaver.
	BScreenSaver& Saver() const { return *fSaver; }
	// The saver's state as SaveState gives it, into a message of its own.
	BMessage SaverState() const;
	void Store(const BMessage& state);
	void DeleteSaver() { fSaver.reset(); }

	const AddOnImage& Image() const { return fImage; }
	const BMessage& StoredState() const { return fState; }

private:
	AddOnImage fImage;
	std::optional<SettingsStore> fStore;
	BMessage fState;
	std::unique_ptr<BScreenSaver> fSaver;
};

} // namespace saverhost

#endif
