#pragma once
// The play states the game reports to the host (its "changeState" numbers) and names its reward
// panels by (`RewardPanel::panelState`).
enum class PlayState {
    MainMenu = 1,
    GunSelection = 2,
    InfoPanel = 3,
    GunHandling = 4,
    OptionsMenu = 5,
    BuildMode = 6,
    PlayTimeReward = 7,
};

constexpr int number(PlayState state) {
    return static_cast<int>(state);
}
