#pragma once
#include <memory>
#include <string>

#include "app/show_programme.h"
#include "base/load_failure.h"
#include "display/imagebuffer.h"
#include "fx2d/effect.h"

// The effect of the library that a programme's layer names, drawing into target with the layer's
// settings; its window is not set and init not called yet. Pictures are read from data_dir; what cannot be
// read is added to report.
std::unique_ptr<effect> make_layer_effect(const show_layer& layer, imagebuffer& target, const std::string& data_dir,
                                          load_report& report);
