#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

class q3d_payload;

// Called for each chunk: its type, its name and a reader bounded by its payload. Returns true when the
// chunk ends the walk (an end chunk with a stop word other than 0).
using q3d_chunk_visit = std::function<bool(int32_t type, std::string_view name, q3d_payload& payload)>;

// The framing shared by the Q3D and RAY scene files: visits the chunks of data in file order until one
// ends the walk or the data ends. A chunk cut off by the end of the data or with a negative size is a
// q3d_error whose message starts with owner ("Q3D loader", "RAY loader"); so are the visitor's own
// failures, which name the chunk through the payload's where().
void walk_q3d_chunks(std::span<const uint8_t> data, std::string_view owner, const q3d_chunk_visit& visit);
