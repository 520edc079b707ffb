#pragma once
#include "app/show_programme.h"

// The show the build's data folder plays: three boxed scrollers on translucent panels, with their logos and
// flashes, over the embossed fair, and the end picture of twelve tiles with four words.
show_programme default_programme();
