#pragma once
#include <string>

// One generator per family of Data files; each writes its files into the given folder.

inline constexpr int frame_width = 320;
inline constexpr int frame_height = 240;

void make_bars(const std::string& folder);        // barra1.jpg, barra2.jpg
void make_light_map(const std::string& folder);   // light1.jpg
void make_logos(const std::string& folder);       // logo_marelo.png, logo_pz.png, logo_qx.png
void make_panels(const std::string& folder);      // panel1.png .. panel3.png
void make_end_picture(const std::string& folder); // vorla1.png .. vorla12.png
void make_words(const std::string& folder);       // what.png, is.png, demoscene.png, p_inter.png
void make_music(const std::string& folder);       // modulo.xm
void make_scene(const std::string& folder);       // marelo.Q3D, marelo.QXM, marelo.QXL, marelo.QXP and their textures
void make_ray_scene(const std::string& folder);   // juggler.RAY, juggler.QXM
void make_show_file(const std::string& folder);   // show.toml: the programme of the show
