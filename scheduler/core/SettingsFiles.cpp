/*
 * Runs a save of a settings file as one whole-file change and builds the failure texts that are
 * shown or logged when a save does not happen.
 */
#include "core/SettingsFiles.h"

#include "core/EventKeys.h"

namespace scheduler {

TCommitResult ChangeSettingsFile(const std::string& path, const std::function<void(TIniContent&)>& write) {
    TWholeFileChange change;
    change.Write = write;
    // A missing settings file does not fail the change.
    change.MustExist = false;
    try {
        return ChangeFileWhole(path, change);
    } catch (const std::exception&) {
        // Any exception becomes Refused, so callers only ever get a result.
        return {TCommitError::Refused};
    }
}

std::string SettingsFailureText(const std::string& path, TCommitError error) {
    return path + ": " + CommitErrorText(error, TFileKind::Other);
}

std::string PreferencesNotSavedLogText(const std::string& path, TCommitError error) {
    return "Error Saving Preferences: " + SettingsFailureText(path, error);
}

} // namespace scheduler
