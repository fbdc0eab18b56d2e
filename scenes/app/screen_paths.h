#pragma once

// Every screen's path in the tree: what screens are registered, opened and traced by, and what
// --start-screen names. Replays and stored traces hold these texts, so they never change.

namespace tavrin::app {

inline constexpr const char* GUITAR_SCREEN = "scenes/guitar";
inline constexpr const char* START_SCREEN = "scenes/start_screen";
inline constexpr const char* BRIDGE_SCREEN = "scenes/bridge";

inline constexpr const char* SETTING_SCREEN = "scenes/setting";
inline constexpr const char* GUIDE_SETTING_SCREEN = "scenes/guide_setting";
inline constexpr const char* PERCUSSION_SETTING_SCREEN = "scenes/percussion_setting";
inline constexpr const char* HELP_SCREEN = "scenes/help";

inline constexpr const char* RECORD_PLAYLIST_SCREEN = "scenes/record_playlist";
inline constexpr const char* PREPARE_PRESET_SCREEN = "scenes/prepare_preset";
inline constexpr const char* PRESET_EDITOR_SCREEN = "scenes/preset_editor";

// The chord pad and the chord screens reached from its add menu.
inline constexpr const char* CHORD_PAD_SCREEN = "scenes/chord_parts/chords_guitar";
inline constexpr const char* CHORD_BROWSER_SCREEN = "scenes/chord_parts/chord_builder";
inline constexpr const char* USER_CHORD_LIST_SCREEN = "scenes/chord_parts/user_custom_chord_list";
inline constexpr const char* CUSTOM_CHORD_BUILDER_SCREEN =
    "scenes/chord_parts/custom_chords_builder";

}  // namespace tavrin::app
