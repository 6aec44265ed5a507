#pragma once
// The Settings folder (SettingsPath, in the per-user data folder): the
// start-up makes it when it is missing.

// True when the data folder holds an entry named "Settings"; an error while
// looking counts as existing.
bool checkSettingsFolderExist();
// Makes the folder SettingsPath; true when that succeeded.
bool makeSettingsFolder();
