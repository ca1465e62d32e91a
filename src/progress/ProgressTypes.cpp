#include "progress/ProgressTypes.h"

#include "progress/DataManager.h"

namespace tl {

void registerProgressTypes() { TL_REGISTER(DataManager); }

}  // namespace tl
