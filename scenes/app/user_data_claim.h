#pragma once

// The user-data folder a run of the app plays in: made when missing, and held by this run alone,
// so two windows (or a window and a replay) never overwrite each other's saves and takes.

#include <string>

#include "platform/storage/folder_lock.h"
#include "platform/storage/user_data_dir.h"

namespace tavrin::app {

// Main thread, before anything in the folder is read or written. False, with the message for
// people in error, when the folder cannot be used or another run of the app holds it; nothing
// in the folder has been touched then.
bool claim_user_data_folder(const storage::UserDataDir& folder, storage::FolderLock& lock,
                            std::string* error);

}  // namespace tavrin::app
