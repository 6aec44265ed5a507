#include "app/shell/GraphRecords.h"

GraphSettingsRecord SavedGraphSettings;
std::array<GraphChSetting, 16> GraphChSettings{};
