#pragma once
#include <cstdint>

class scene_object;
class q3d_payload;

// Modifier chunks (Twist to FFD) append a modifier to a mesh's stack; modifier-track chunks animate a
// parameter of one modifier of the stack, found by its index. Both refuse, with a message naming the
// chunk, an object that is not a mesh, a full stack, an index outside the stack or the lattice, a
// track meant for another kind of modifier, axis codes other than 0, 1 and 2, and a lattice whose
// point counts do not make a cube of 2, 3 or 4 points a side.
bool is_modifier_chunk(int32_t type);
bool is_modifier_track_chunk(int32_t type);
void read_modifier(int32_t type, scene_object& object, q3d_payload& in);
void read_modifier_track(int32_t type, scene_object& object, q3d_payload& in);
