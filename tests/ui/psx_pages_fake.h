// The PlayStation settings pages' mod packages on the fake mod provider
// (tests/support/launcher_mods_fake.h), for the pages' headless cases and
// the demo host's `--host fake-all`:
// - "psx.runtime.settings" with the features "general" and "display" (and
//   "pgxp" when asked), whose options cover every card of the sorting and
//   one section heading on each of the two pages;
// - the image-filtering, internal-resolution, pgxp and crt-filter packages,
//   one feature each, with the options the presets write.
// Option lists are keyed "package/feature".
#pragma once

#include "launcher/model/launcher_model.h"
#include "tests/support/launcher_mods_fake.h"

void psx_pages_fake_add(LauncherTestMods* mods, bool pgxp);
// The offers the presets need: frame interpolation, and with `resolutions`
// ("1,2,4,1080") the internal-resolution list in place of the host's;
// false for a list that is not 1 to 8 positive integers.
bool psx_pages_fake_host(RecompLauncherCHost* host, const char* resolutions);
