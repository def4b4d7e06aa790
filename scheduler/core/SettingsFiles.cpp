#include "core/SettingsFiles.h"

#include "core/EventKeys.h"

namespace scheduler {

TCommitResult ChangeSettingsFile(const std::string& path, const std::function<void(TEventIni&)>& write) {
    TEventChange change;
    change.Write = write;
    change.MustExist = false;
    try {
        return ChangeEventFile(path, change);
    } catch (const std::exception&) {
        return {TCommitError::Refused};
    }
}

std::string SettingsErrorText(TCommitError error) {
    switch (error) {
    case TCommitError::None:
        return "";
    case TCommitError::Missing:
        return "the file is no longer there";
    case TCommitError::Held:
        return "another program holds the file open";
    case TCommitError::NoRoom:
        return "there is not enough room on the disk";
    case TCommitError::ReadOnly:
        return "the file is marked read-only";
    case TCommitError::Writing:
        return "another program kept the file open for writing";
    case TCommitError::Empty: // no settings change refuses an empty file
    case TCommitError::Refused:
        break;
    }
    return "the file cannot be written: check that its folder can be written to";
}

std::string SettingsFailureText(const std::string& path, TCommitError error) {
    return path + ": " + SettingsErrorText(error);
}

} // namespace scheduler
