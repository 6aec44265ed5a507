/*
 * Creates one empty hook table on first use and shares it by reference.
 */
#include "app/shell/MainHooks.h"

MainHooks& mainHooks() {
  static MainHooks hooks;
  return hooks;
}
