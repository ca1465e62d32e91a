/*
 * Registers transicionL by name, so data can call this empty operation.
 */
#include "menus/transicionLevel.h"

namespace tl {

void transicionLevel::describe(TypeBuilder<transicionLevel>& t) { t.op("transicionL", &transicionLevel::transicionL); }

}  // namespace tl
