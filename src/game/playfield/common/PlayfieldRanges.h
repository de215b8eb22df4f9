#pragma once

namespace slicefall::PlayfieldRanges {

// Where the data file may place the playfield's parts, in world units, ends included. The
// shipped playfield is 10.6 wide and 26 high: these leave room for any layout an author may want
// while keeping positions exact to a ten-thousandth, every flight finite and every part where
// fruit can reach it.

// Every coordinate of a position: the camera, the playfield's ends, kill zones, spawners,
// cutters.
inline constexpr float POSITION = 1000.0f;
// A spawner's launch points, from the spawner, each coordinate.
inline constexpr float POINT_OFFSET = 100.0f;
// A kill zone's width and height: wide enough to span every position.
inline constexpr float ZONE_MIN = 0.1f;
inline constexpr float ZONE_MAX = 2000.0f;
// A cutter's track length.
inline constexpr float TRACK_MIN = 0.1f;
inline constexpr float TRACK_MAX = 100.0f;
// The camera's fitted width and height.
inline constexpr float VIEW_MIN = 1.0f;
inline constexpr float VIEW_MAX = 1000.0f;
// A cutter's parts: its zone's height and margin, blade radius, track thickness, target points.
inline constexpr float PART_MAX = 100.0f;
// The lock marker's text height.
inline constexpr float TEXT_MIN = 0.05f;
inline constexpr float TEXT_MAX = 10.0f;
// Each component of gravity.
inline constexpr float GRAVITY = 100.0f;

}  // namespace slicefall::PlayfieldRanges
