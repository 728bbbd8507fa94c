/*
 * Plays keyframed clips on this object and its descendants. The readers turn JSON into clips and
 * reject malformed tracks, which lets valueAt rely on at least one key and on rising times. play
 * only marks a clip as running; onFrame then advances its time, fires the events passed on the way
 * and has sample write the interpolated values to the targets. Each clip carries its own time and
 * playing flag, and starting one clears the flag of the others.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace sl {

SL_COMPONENT(ClipPlayer);

namespace {
using nlohmann::json;

// Returns false with the reason in error. The track may be half filled by then, so the caller must
// discard it; readClip does and puts the clip's name before the message.
bool readTrack(const json& j, ClipTrack& t, std::string& error) {
    if (!j.is_object() || !j.contains("property") || !j["property"].is_string() ||
        !j.contains("keys") || !j["keys"].is_array())
        return error = "a track needs \"property\" and \"keys\"", false;
    if (j.contains("path")) {
        if (!j["path"].is_string()) return error = "a track's \"path\" is a string", false;
        t.path = j["path"];
    }
    std::string p = j["property"];
    using P = ClipTrack::Property;
    if (p == "position")
        t.property = P::Position;
    else if (p == "rotation")
        t.property = P::Rotation;
    else if (p == "scale")
        t.property = P::Scale;
    else if (p == "active")
        t.property = P::Active;
    else if (p == "anchoredPosition")
        t.property = P::AnchoredPosition;
    else if (p == "alpha")
        t.property = P::Alpha;
    else if (p == "blocksRaycasts")
        t.property = P::BlocksRaycasts;
    else
        return error = "unknown track property \"" + p + "\"", false;
    for (auto& k : j["keys"]) {
        // [time, value...]: rotation [t, z] or [t, x, y, z]; active [t, 0 or 1]; alpha [t, a];
        // blocksRaycasts [t, 0 or 1].
        if (!k.is_array() || k.size() < 2 || k.size() > 4)
            return error = "a key is [time, value...]", false;
        for (auto& n : k)
            if (!n.is_number()) return error = "key values are numbers", false;
        float time = k[0];
        Vec3 v;
        // One value means different things by property: [0.5, 90] turns a rotation track to (0, 0,
        // 90), while [0.5, 2] gives a scale track (2, 2, 2). Filling all three also puts the value
        // in x, where the alpha and on/off tracks read it.
        if (k.size() == 2 && t.property == P::Rotation)
            v = {0, 0, k[1].get<float>()};
        else if (k.size() == 2)
            v = {k[1].get<float>(), k[1].get<float>(), k[1].get<float>()};
        else
            v = {k[1].get<float>(), k[2].get<float>(), k.size() == 4 ? k[3].get<float>() : 0.0f};
        // Equal times pass and make a jump: with keys at 0, 1, 1 and 2, values run up to the
        // second key and carry on from the third.
        if (!t.times.empty() && time < t.times.back())
            return error = "keys must be in time order", false;
        t.times.push_back(time);
        t.values.push_back(v);
    }
    // valueAt reads the first and last key without asking whether there are any.
    if (t.times.empty()) return error = "a track needs at least one key", false;
    return true;
}

bool readClip(const json& j, Clip& c, std::string& error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        return error = "a clip needs a \"name\"", false;
    c.name = j["name"];
    // A clip that gives only its name lasts one second at normal speed, does not loop, and has no
    // tracks or events.
    c.length = j.value("length", 1.0f);
    c.speed = j.value("speed", 1.0f);
    c.loop = j.value("loop", false);
    for (auto& t : j.value("tracks", json::array())) {
        ClipTrack track;
        if (!readTrack(t, track, error)) return error = "clip \"" + c.name + "\": " + error, false;
        c.tracks.push_back(std::move(track));
    }
    for (auto& e : j.value("events", json::array())) {
        if (!e.is_object() || !e.contains("time") || !e.contains("call") || !e["call"].is_string())
            return error = "clip \"" + c.name + "\": an event needs \"time\" and \"call\"", false;
        ClipEvent ev{e["time"].get<float>(), {}, e.value("target", std::string())};
        ev.call.operation = e["call"];
        ev.call.component = e.value("component", std::string());
        if (e.contains("arg")) {
            ev.call.hasArgument = true;
            // A string argument is stored without its quotes, anything else as its JSON text:
            // "open" becomes open, and 3 becomes the text 3.
            ev.call.argument = e["arg"].is_string() ? e["arg"].get<std::string>() : e["arg"].dump();
        }
        c.events.push_back(std::move(ev));
    }
    return true;
}

Vec3 valueAt(const ClipTrack& t, float time) {
    // Written so that a time that is not a number takes the first key: with plain comparisons
    // it would pass both ends and the search would run off the keys.
    if (!(time > t.times.front())) return t.values.front();
    if (time >= t.times.back()) return t.values.back();
    // Finds the first key later than time. The two checks above keep it strictly inside the list,
    // so i - 1 exists. With keys at 0, 1 and 3, time 2 gives i = 2, a span of 2 and k = 0.5.
    auto it = std::upper_bound(t.times.begin(), t.times.end(), time);
    std::size_t i = static_cast<std::size_t>(it - t.times.begin());
    float span = t.times[i] - t.times[i - 1];
    float k = span > 0 ? (time - t.times[i - 1]) / span : 1.0f;
    return lerp(t.values[i - 1], t.values[i], k);
}
}  // namespace

void ClipPlayer::describe(Fields& f) {
    f.field("playOnCreate", playOnCreate);
    f.custom("clips", [this](const json& v, std::string& error) {
        if (!v.is_array()) return error = "expected a list of clips", false;
        // Clips are gathered aside and swapped in only when all of them parse, so one bad clip
        // leaves the current set untouched.
        std::vector<Clip> read;
        for (auto& j : v) {
            Clip c;
            if (!readClip(j, c, error)) return false;
            read.push_back(std::move(c));
        }
        clips = std::move(read);
        return true;
    });
    // The operation drops play's result, so an unknown name does nothing here, whereas onCreate
    // logs it.
    f.op("Play", [this](const std::string& name) { play(name); });
    f.op("Stop", [this] { stop(); });
}

void ClipPlayer::onCreate() {
    if (!playOnCreate.empty() && !play(playOnCreate))
        Log::error(gameObject().path() + ": ClipPlayer has no clip \"" + playOnCreate + "\"");
}

// Among clips of the same name the first is found. The pointer leads into the clips vector and is
// void once that list is replaced.
Clip* ClipPlayer::clip(std::string_view name) {
    for (Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipPlayer::play(std::string_view name) {
    Clip* c = clip(name);
    if (!c) return false;
    // The others lose only their flag and keep their time. A clip interrupted at 0.4 s therefore
    // resumes from 0.4 s when played again, unless stop or setTime moved it.
    for (Clip& other : clips)
        if (&other != c) other.playing = false;
    c->playing = true;
    history_.emplace_back(name);
    return true;
}

// Rewinds every clip but samples none, so the animated objects keep the pose they had.
void ClipPlayer::stop() {
    for (Clip& c : clips) {
        c.playing = false;
        c.time = 0;
    }
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(clips.begin(), clips.end(), [](const Clip& c) { return c.playing; });
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    for (const Clip& c : clips)
        if (c.name == name) return c.playing;
    return false;
}

void ClipPlayer::setSpeed(std::string_view name, float speed) {
    if (Clip* c = clip(name)) c->speed = speed;
}

// Moves the clock only: no pose is written and no event fires until onFrame advances the clip,
// which needs it to be playing.
void ClipPlayer::setTime(std::string_view name, float time) {
    if (Clip* c = clip(name)) c->time = time;
}

void ClipPlayer::sample(Clip& c, float time) {
    using P = ClipTrack::Property;
    for (const ClipTrack& t : c.tracks) {
        Transform* target = t.path.empty() ? &transform() : transform().find(t.path);
        // A path that leads nowhere skips just this track and logs nothing; the rest of the clip
        // still plays.
        if (!target) continue;
        Vec3 v = valueAt(t, time);
        switch (t.property) {
            case P::Position:
                target->setLocalPosition(v);
                break;
            case P::Rotation:
                target->setLocalEulerAngles(v);
                break;
            case P::Scale:
                target->setLocalScale(v);
                break;
            case P::Active:
                // Values between keys are interpolated for switches too, so keys of 0 at 0 s and 1
                // at 1 s turn the object on just after 0.5 s.
                target->gameObject().setActive(v.x > 0.5f);
                break;
            case P::AnchoredPosition:
                // Without the component the track has nothing to write to and is passed over.
                if (auto* r = target->gameObject().getComponent<RectTransform>())
                    r->anchoredPosition = v.xy();
                break;
            case P::Alpha:
                if (auto* g = target->gameObject().getComponent<CanvasGroup>()) g->alpha = v.x;
                break;
            case P::BlocksRaycasts:
                if (auto* g = target->gameObject().getComponent<CanvasGroup>())
                    g->blocksRaycasts = v.x > 0.5f;
                break;
        }
    }
}

void ClipPlayer::fireEvents(Clip& c, float from, float to) {
    for (ClipEvent& e : c.events) {
        // The window excludes from and includes to, so an event on a frame boundary fires once: at
        // 0.1 it belongs to the step 0 to 0.1, not to 0.1 to 0.2. An event at 0 could never
        // satisfy that, hence the extra case for a step starting at 0.
        if (!(e.time > from && e.time <= to) && !(from == 0 && e.time == 0)) continue;
        // A copy takes the target id, so the path is looked up afresh at each firing and the
        // clip's own binding stays as it was read.
        CallBinding call = e.call;
        Transform* t = e.targetPath.empty() ? &transform() : transform().find(e.targetPath);
        if (t) {
            call.target = t->gameObject().id();
            invoke(call);
        } else
            Log::error(gameObject().path() + ": clip event target \"" + e.targetPath +
                       "\" not found");
    }
}

void ClipPlayer::onFrame() {
    for (Clip& c : clips) {
        if (!c.playing) continue;
        float from = c.time;
        float to = from + Time::delta() * c.speed;
        // The length test keeps fmod from dividing by zero; a looping clip of no length falls to
        // the last branch, where its time simply runs on.
        if (c.loop && c.length > 0 && to >= c.length) {
            // The step is split at the seam so that events on both sides fire. With length 1,
            // going from 0.9 to 1.2 fires those after 0.9 up to 1, then those from 0 to 0.2, and
            // leaves the time at 0.2.
            fireEvents(c, from, c.length);
            to = std::fmod(to, c.length);
            fireEvents(c, 0, to);
            c.time = to;
            sample(c, to);
        } else if (!c.loop && to >= c.length) {
            fireEvents(c, from, c.length);
            // Sampled at exactly the length, because the last step usually overshoots. The objects
            // stay in this final pose while the time goes back to 0 for the next play.
            sample(c, c.length);
            c.playing = false;
            c.time = 0;
        } else {
            fireEvents(c, from, to);
            c.time = to;
            sample(c, to);
        }
    }
}

}  // namespace sl
