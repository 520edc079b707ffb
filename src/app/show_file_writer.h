#pragma once
#include <string>

#include "app/show_programme.h"

// The show file of a programme, with a comment on every setting: reading it back gives the same
// programme (numbers are written with every digit they need).
std::string write_show_file(const show_programme& programme);
