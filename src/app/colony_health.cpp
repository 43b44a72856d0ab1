#include "app/colony_health.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "brood/egg.h"
#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/larva_brain.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "colony/ant_core.h"
#include "colony/colony_census.h"
#include "gameflow/colony_history.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/terrain/terrain.h"

namespace fm {

namespace {

bool is_travel_state(int state) {
  return state == st_go_to || state == st_go_to_living_object || state == st_go_to_nest || state == st_walk_around ||
         state == st_patrol;
}

int count_since(const std::vector<double>& times, double since) {
  return static_cast<int>(std::count_if(times.begin(), times.end(), [&](double t) { return t > since; }));
}

}  // namespace

ColonyHealth& colony_health(Scene& scene) {
  player_health(scene);
  return scene.system<ColonyHealth>(scene);
}

void ColonyHealth::end_of_frame() {
  ++frame_;
  const double now = scene_.clock().time_precise();
  const float dt = scene_.clock().delta_time();
  int working = 0;
  for (Ant_Brain* brain : scene_.find_components<Ant_Brain>()) {
    if (!is_working_ant(*brain)) continue;
    ++working;
    watch_ant(*brain, now, dt);
  }
  colony_peak_ = std::max(colony_peak_, working);
  std::erase_if(ants_, [&](const auto& entry) { return entry.second.seen_frame != frame_; });
  watch_larvae(dt);
  watch_food(now);
  watch_events(now);
}

void ColonyHealth::watch_ant(Ant_Brain& brain, double now, float dt) {
  const glm::vec3 position = brain.object().position();
  auto [it, is_new] = ants_.try_emplace(&brain);
  AntTrack& track = it->second;
  if (is_new) {
    track.last = track.anchor = position;
    track.anchor_time = now;
    track.last_state = brain.state;
    track.number = ++ants_seen_;
  }
  track.seen_frame = frame_;
  watch_move(brain, track, now);
  ant_seconds_ += dt;
  watch_stuck(brain, track, now, dt);
  if (is_below_ground(brain.object())) ++frames_below_ground_;
}

void ColonyHealth::watch_move(const Ant_Brain& brain, AntTrack& track, double now) {
  const glm::vec3 position = brain.object().position();
  const float moved = glm::distance(position, track.last);
  if (moved > largest_move_.distance || moved > jump_distance) {
    const std::string ant = brain.object().name + " #" + std::to_string(track.number);
    if (moved > largest_move_.distance) {
      largest_move_ = {moved, ant, track.last_state, brain.state, now, track.last, position};
    }
    if (moved > jump_distance) {
      char detail[64];
      std::snprintf(detail, sizeof detail, " %.2f m in state %d (then %d), ", moved, track.last_state, brain.state);
      event_log(scene_).post("ant jumped",
                             ant + detail + "from " + place_text(track.last) + " to " + place_text(position));
    }
  }
  track.last = position;
  track.last_state = brain.state;
}

void ColonyHealth::watch_stuck(const Ant_Brain& brain, AntTrack& track, double now, float dt) {
  const AntCore* core = brain.ant_core.get();
  const bool travelling = is_travel_state(brain.state) && core && !core->is_at_destiantion;
  const glm::vec3 position = brain.object().position();
  if (!travelling || glm::distance(position, track.anchor) >= stuck_distance) {
    track.anchor = position;
    track.anchor_time = now;
    track.counted_stuck = false;
    return;
  }
  if (now - track.anchor_time < stuck_window) return;
  if (!track.counted_stuck) {
    stuck_ant_seconds_ += now - track.anchor_time;
    track.counted_stuck = true;
  } else {
    stuck_ant_seconds_ += dt;
  }
}

bool ColonyHealth::is_below_ground(const Object& ant) const {
  const glm::vec3 p = ant.position();
  if (p.z > AntCore::nest_region_z) {
    const Terrain* terrain = scene_.find_component<Terrain>();
    return terrain && p.y < terrain->height_at(p) - below_tolerance;
  }
  NavigationWorld* navigation = scene_.find_system<NavigationWorld>();
  if (!navigation || navigation->polygon_count() == 0) return false;
  const auto floor = navigation->nearest_point(p, floor_search);
  return !floor || floor->y > p.y + below_tolerance;
}

bool ColonyHealth::usable_food_stored() const {
  const AntColony* colony = scene_.find_component<AntColony>();
  return colony && colony->find_usable_food();
}

void ColonyHealth::watch_larvae(float dt) {
  const bool food_waits = usable_food_stored();
  for (Larva_Brain* larva : scene_.find_components<Larva_Brain>()) {
    if (larva->is_prefab) continue;
    LarvaTrack& track = larvae_[&larva->object()];
    track.seen_frame = frame_;
    if (larva->food > 0.0f) {
      track.waited = 0.0;
      continue;
    }
    if (food_waits) track.waited += dt;
    if (track.waited > larva_wait_limit && !track.counted) {
      track.counted = true;
      ++larvae_waited_;
    }
  }
  std::erase_if(larvae_, [&](const auto& entry) { return entry.second.seen_frame != frame_; });
}

// A source's pieces count once, when it is first seen.
void ColonyHealth::watch_food(double now) {
  for (const Food_Source* source : scene_.find_components<Food_Source>()) {
    auto [it, is_new] = sources_seen_.try_emplace(&source->object(), frame_);
    it->second = frame_;
    if (is_new) food_income_ += source->pieces_left();
  }
  std::erase_if(sources_seen_, [&](const auto& entry) { return entry.second != frame_; });
  const AntColony* colony = scene_.find_component<AntColony>();
  const bool empty = colony && std::none_of(colony->food.begin(), colony->food.end(),
                                            [](const Ref<Object>& piece) { return bool(piece); });
  if (!empty) {
    store_empty_since_ = -1.0;
    return;
  }
  if (store_empty_since_ < 0.0) store_empty_since_ = now;
  store_empty_longest_ = std::max(store_empty_longest_, now - store_empty_since_);
}

void ColonyHealth::watch_events(double now) {
  const EventLog& events = event_log(scene_);
  const auto catch_up = [&](const char* kind, std::vector<double>& times) {
    while (static_cast<int>(times.size()) < events.count(kind)) times.push_back(now);
  };
  catch_up("egg laid", eggs_laid_at_);
  catch_up("ant emerged", ants_emerged_at_);
}

ColonyHealthFigures ColonyHealth::figures() const {
  ColonyHealthFigures f;
  f.game_seconds = scene_.clock().time_precise();
  if (const PlayerHealth* p = scene_.find_system<PlayerHealth>(); p && p->driven()) f.player = p->figures();
  const AntColony* colony = scene_.find_component<AntColony>();
  const ColonyCensus census = take_colony_census(scene_);
  f.ants = {
      {"forager", census.forager}, {"nest_worker", census.nest_worker}, {"queen", census.queen}, {"male", census.male}};
  f.eggs = census.eggs;
  f.larvae = census.larvae;
  f.pupae = census.pupae;
  f.food_stored = census.food_stored;
  if (colony) {
    for (const Ref<Object>& piece : colony->food) {
      const auto* grabable = piece ? piece->get_component<Grabable_Object>() : nullptr;
      if (grabable && grabable->is_reservated && !colony->has_errand_for(*piece)) ++f.reserved_without_errand;
    }
  }
  const EventLog& events = event_log(scene_);
  f.food_brought_in = events.count("food stored") + events.count("player stored food");
  f.deaths = events.count("ant killed") + events.count("player died");
  if (const Colony_History* history = scene_.find_component<Colony_History>()) {
    f.history.assign(history->samples().begin(), history->samples().end());
  }
  f.food_consumed = events.count("food consumed");
  f.larva_feedings = events.count("larva fed");
  f.trail_follows = events.count("trail followed");
  f.trail_follows_ate = events.count("trail follow ate");
  f.larvae_waited_over_120s = larvae_waited_;
  f.colony_peak = colony_peak_;
  f.food_income = food_income_;
  f.food_store_empty_longest = store_empty_longest_;
  f.ant_seconds = ant_seconds_;
  f.stuck_ant_seconds = stuck_ant_seconds_;
  f.max_frame_move = largest_move_.distance;
  f.largest_move = largest_move_;
  f.frames_below_ground = frames_below_ground_;
  f.eggs_laid = events.count("egg laid");
  f.ants_emerged = events.count("ant emerged");
  f.eggs_laid_last_600s = count_since(eggs_laid_at_, f.game_seconds - 600.0);
  f.ants_emerged_last_600s = count_since(ants_emerged_at_, f.game_seconds - 600.0);
  f.caves_built = events.count("cave built");
  f.new_caves_entered = events.count("ant entered new cave");
  return f;
}

namespace {
// The overview's chart series, one array per series, so that a script can
// plot them as they stand.
nlohmann::ordered_json history_json(const std::vector<ColonySample>& samples) {
  nlohmann::ordered_json out;
  const auto series = [&](const char* key, auto value) {
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const ColonySample& s : samples) values.push_back(value(s));
    out[key] = std::move(values);
  };
  series("time", [](const ColonySample& s) { return std::round(s.time * 100.0) / 100.0; });
  series("span", [](const ColonySample& s) { return s.span; });
  series("forager", [](const ColonySample& s) { return s.census.forager; });
  series("nest_worker", [](const ColonySample& s) { return s.census.nest_worker; });
  series("queen", [](const ColonySample& s) { return s.census.queen; });
  series("male", [](const ColonySample& s) { return s.census.male; });
  series("eggs", [](const ColonySample& s) { return s.census.eggs; });
  series("larvae", [](const ColonySample& s) { return s.census.larvae; });
  series("pupae", [](const ColonySample& s) { return s.census.pupae; });
  series("food_stored", [](const ColonySample& s) { return s.census.food_stored; });
  series("food_brought_in", [](const ColonySample& s) { return s.food_income; });
  series("deaths", [](const ColonySample& s) { return s.deaths; });
  return out;
}
}  // namespace

std::string ColonyHealthFigures::to_json() const {
  nlohmann::ordered_json out;
  out["game_seconds"] = game_seconds;
  out["ants"] = ants;
  out["colony_peak"] = colony_peak;
  out["eggs"] = eggs;
  out["larvae"] = larvae;
  out["pupae"] = pupae;
  out["food_stored"] = food_stored;
  out["food_income"] = food_income;
  out["food_store_empty_longest"] = food_store_empty_longest;
  out["food_consumed"] = food_consumed;
  out["food_brought_in"] = food_brought_in;
  out["deaths"] = deaths;
  out["larva_feedings"] = larva_feedings;
  out["reserved_without_errand"] = reserved_without_errand;
  out["larvae_waited_over_120s"] = larvae_waited_over_120s;
  out["trail_follows"] = trail_follows;
  out["trail_follows_ate"] = trail_follows_ate;
  out["ant_seconds"] = ant_seconds;
  out["stuck_ant_seconds"] = stuck_ant_seconds;
  out["max_frame_move"] = max_frame_move;
  out["largest_move"] = {{"ant", largest_move.ant},
                         {"state", largest_move.state},
                         {"state_after", largest_move.state_after},
                         {"game_time", largest_move.game_time},
                         {"from", {largest_move.from.x, largest_move.from.y, largest_move.from.z}},
                         {"to", {largest_move.to.x, largest_move.to.y, largest_move.to.z}}};
  out["frames_below_ground"] = frames_below_ground;
  out["eggs_laid"] = eggs_laid;
  out["ants_emerged"] = ants_emerged;
  out["eggs_laid_last_600s"] = eggs_laid_last_600s;
  out["ants_emerged_last_600s"] = ants_emerged_last_600s;
  out["caves_built"] = caves_built;
  out["new_caves_entered"] = new_caves_entered;
  if (player) out["player"] = nlohmann::ordered_json::parse(player->to_json());
  if (!sound.empty()) out["sound"] = sound;
  out["history"] = history_json(history);
  return out.dump(2) + "\n";
}

std::string ColonyHealthFigures::summary() const {
  char line[512];
  std::string out = "health:";
  for (const auto& [caste, n] : ants) out += " " + caste + " " + std::to_string(n) + ";";
  std::snprintf(line, sizeof line,
                " eggs %d; larvae %d; food stored %d, consumed %d; larva feedings %d; reserved without errand %d;"
                " larvae waited over 120 s %d\n",
                eggs, larvae, food_stored, food_consumed, larva_feedings, reserved_without_errand,
                larvae_waited_over_120s);
  out += line;
  std::snprintf(line, sizeof line, "health: colony peak %d ants; food income %d pieces; store longest empty %.0f s\n",
                colony_peak, food_income, food_store_empty_longest);
  out += line;
  const double stuck_share = ant_seconds > 0.0 ? 100.0 * stuck_ant_seconds / ant_seconds : 0.0;
  std::snprintf(line, sizeof line,
                "health: trail follows %d, ate at the source %d; stuck %.1f of %.1f ant-seconds (%.2f%%);"
                " largest frame move %.2f m (%s, state %d, at %.0f s); frames below ground %lld\n",
                trail_follows, trail_follows_ate, stuck_ant_seconds, ant_seconds, stuck_share, max_frame_move,
                largest_move.ant.c_str(), largest_move.state, largest_move.game_time, frames_below_ground);
  out += line;
  std::snprintf(line, sizeof line,
                "health: eggs laid %d (%d in the last 600 s), ants emerged %d (%d in the last 600 s);"
                " caves built %d, new caves walked into %d\n",
                eggs_laid, eggs_laid_last_600s, ants_emerged, ants_emerged_last_600s, caves_built, new_caves_entered);
  out += line;
  if (player) out += player->summary();
  if (!sound.empty()) {
    out += "sound:";
    for (const auto& [clip, voices] : sound) out += " " + clip + " " + std::to_string(voices) + ";";
    out += "\n";
  }
  return out;
}

}  // namespace fm
