/*
 * Makes the folder before it tries the lock, so a folder that cannot be used is reported as such
 * and never reaches lock.take.
 */
#include "scenes/app/user_data_claim.h"

#include "platform/shell/trace.h"

namespace tavrin::app {

bool claim_user_data_folder(const storage::UserDataDir& folder, storage::FolderLock& lock,
                            std::string* error) {
  std::string why;
  if (!folder.ensure_exists(&why)) {
    if (error) *error = "cannot use the user-data folder " + why;
    return false;
  }
  switch (lock.take(folder.path(), &why)) {
    case storage::FolderLock::Outcome::Held:
      return true;
    case storage::FolderLock::Outcome::Taken:
      if (error) *error = "Tavrin is already running with this folder: " + folder.path().string();
      return false;
    case storage::FolderLock::Outcome::Unguarded:
      // An unlocked folder still counts as success and leaves only a trace line, while Failed
      // breaks out to the shared error below.
      shell::trace("user data not locked: " + why);
      return true;
    case storage::FolderLock::Outcome::Failed:
      break;
  }
  if (error) *error = "cannot hold the user-data folder: " + why;
  return false;
}

}  // namespace tavrin::app
