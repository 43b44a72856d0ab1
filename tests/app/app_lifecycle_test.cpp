#include "app/app_lifecycle.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/save_slots.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/test_world.h"
#include "support/world_snapshot.h"

namespace fm {
namespace {

// The game scene started from the menu in the slot "phone": a new game, or
// the slot's world loaded.
class PhoneGame {
 public:
  PhoneGame(const std::filesystem::path& data, bool load) : engine_(testing::game_content_settings(data, 0.02f)) {
    Object& record = engine_.scene().create("Game_Info");
    record.set_survives_scene_change(true);
    Game_Info& info = record.add_component<Game_Info>();
    info.new_game = !load;
    info.save_path = SaveSlots(engine_.data()).path_of("phone_savegame.dat");
    engine_.load_scene_now(2);
    for (int i = 0; i < 200 && saver() && !saver()->is_world_ready(); ++i) engine_.frame();
  }
  Engine& engine() { return engine_; }
  Data_Manager* saver() { return engine_.scene().find_component<Data_Manager>(); }
  // The system's events, as SDL hands them to the window.
  void send(std::initializer_list<Uint32> types) {
    for (const Uint32 type : types) {
      SDL_Event event{};
      event.type = type;
      lifecycle_.handle(event);
    }
  }
  // Frames as the window runs them, also while the game stands still.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame();
      lifecycle_.after_frame();
    }
  }

 private:
  Engine engine_;
  AppLifecycle lifecycle_{engine_};
};

// The world the system sent away is the world in the slot; it stands still
// while away, and back in front it waits in the pause menu.
TEST(AppLifecycle, TheWorldSentAwayIsSavedAndWaitsForThePlayerWhenItComesBack) {
  testing::TempFolder data;
  testing::WorldSnapshot before;
  {
    PhoneGame game(data.path(), false);
    ASSERT_TRUE(game.saver() && game.saver()->is_world_ready());
    game.frames(100);
    before = testing::capture_world(game.engine().scene());
    game.engine().data().remove("phone_savegame.dat");
    game.send({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    ASSERT_TRUE(game.engine().data().exists("phone_savegame.dat"));
    const double away_at = game.engine().clock().time_precise();
    game.frames(50);
    game.send({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
    game.frames(50);
    EXPECT_EQ(game.engine().clock().time_precise(), away_at);
    const GameSpeed& speed = game.engine().game_speed();
    EXPECT_TRUE(speed.paused_for(GameSpeed::Reason::menu)) << "the pause menu holds the game";
    EXPECT_FALSE(speed.paused_for(GameSpeed::Reason::focus)) << "resuming there plays on";
  }
  PhoneGame loaded(data.path(), true);
  ASSERT_TRUE(loaded.saver() && loaded.saver()->is_world_ready()) << "the save did not load";
  loaded.frames(10);  // the walkable mesh follows the restored caves
  const testing::WorldSnapshot after = testing::capture_world(loaded.engine().scene());
  EXPECT_EQ(testing::world_differences(before, after), std::vector<std::string>{})
      << testing::joined(testing::world_differences(before, after));
}

// Ended by the system, the game keeps what was played and the run ends.
TEST(AppLifecycle, TheSystemEndingTheAppSavesTheGameAndEndsTheRun) {
  testing::TempFolder data;
  PhoneGame game(data.path(), false);
  game.frames(100);
  game.engine().data().remove("phone_savegame.dat");
  game.send({SDL_APP_TERMINATING});
  EXPECT_TRUE(game.engine().data().exists("phone_savegame.dat"));
  EXPECT_TRUE(game.engine().quit_requested());
}

}  // namespace
}  // namespace fm
