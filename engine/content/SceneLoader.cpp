/*
 * Builds scene objects from JSON in two passes. The first walks the entries, opening prefabs as it
 * meets them, creates objects and components, fills plain fields at once and queues references and
 * calls. The second, resolve(), turns the queued paths into objects, so an entry may name one that
 * comes later in the file. Faults are collected as text and the rest is still built, except that
 * hitting the object or prefab limit ends the build. Each load, prefab instance or copy uses a
 * Build of its own.
 */
#include "engine/content/SceneLoader.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Numbers.h"

namespace sl {
namespace {
using nlohmann::json;

// A reference field waiting for resolve(). `base` is the object its path starts from; null means
// the scene's roots, or a prefab root that is not known yet. `where` starts with the file's name,
// which object() relies on to tell a prefab's references from the others.
struct PendingRef {
    Fields::Ref ref;
    json value;  // {"ref": path} or a list of them
    Transform* base;
    std::string where;
};
// The same for a list of calls. `list` points into the component or record itself, so that must
// not move or go away before resolve() fills it.
struct PendingCalls {
    CallList* list;
    json value;
    Transform* base;
    std::string where;
};

// One scene or prefab build: collects the references to resolve once every object exists.
class Build {
  public:
    // Only references are kept, so the folder, scene and error list must outlive the Build.
    Build(const std::filesystem::path& contentDir, Scene& scene, std::vector<std::string>& errors)
        : contentDir_(contentDir), scene_(scene), errors_(errors) {}

    // `document` holds `def`; objects keep it as their definition.
    GameObject* object(const json& def, Transform* parent, Transform* base, const std::string& file,
                       const std::shared_ptr<const json>& document);
    // References that reach into `original` are pointed at the same place in `copy`.
    void remapInto(const GameObject& original, GameObject& copy) {
        // Call it after the copy is built and before resolve(), the only step that uses the pair.
        remapFrom_ = &original;
        remapTo_ = &copy;
    }
    // Call once, after the last object(): it works through everything queued until then.
    void resolve();

  private:
    void error(const std::string& file, const std::string& where, const std::string& what) {
        errors_.push_back(file + ": " + where + ": " + what);
    }
    void children(const json& list, GameObject& o, Transform* base, const std::string& file,
                  const std::shared_ptr<const json>& document);
    void applyTransform(GameObject& o, const json& def, const std::string& file);
    void component(GameObject& o, const json& def, Transform* base, const std::string& file);
    // False (with an error) when `o` may not take another component of `type`.
    bool withinLimit(const GameObject& o, const std::string& type, const std::string& file);
    // Each element of a list of records filled like a component's fields.
    void recordList(const Fields::RecordList& records, const json& v, Transform* base,
                    const std::string& where, const std::string& file);
    void value(const Fields& table, const std::string& name, const json& v, Transform* base,
               const std::string& where, const std::string& file);
    GameObject* lookup(const std::string& path, Transform* base) const;
    std::shared_ptr<const json> prefab(const std::string& name, std::string& file);

    const std::filesystem::path& contentDir_;
    Scene& scene_;
    std::vector<std::string>& errors_;
    std::vector<PendingRef> refs_;
    std::vector<PendingCalls> calls_;
    GameObject* remap(GameObject* found) const;

    // Parsed prefabs by name, each file read once a build. They are shared because the definitions
    // of the objects made from them point into the JSON and outlive the Build.
    std::map<std::string, std::shared_ptr<const json>> prefabs_;
    // Why a prefab could not be used, by name, so a broken file named a hundred times is read once
    // but reported at each entry.
    std::map<std::string, std::string> brokenPrefabs_;
    // In order of creation, so the objects an include made are those from its starting index on.
    std::vector<GameObject*> created_;
    std::map<std::string, std::string, std::less<>> onePerSceneHolders_;  // type -> object path
    const GameObject* remapFrom_ = nullptr;
    GameObject* remapTo_ = nullptr;
    std::vector<std::string> prefabChain_;  // the prefabs being included, outermost first
    int depth_ = 0;                         // objects between the one being built and its root
    int objects_ = 0;                       // objects made by this build
    // Set once the build has hit one of its limits: it says so once and makes nothing more.
    bool stopped_ = false;
    // Says why the build stops, naming the chain of prefabs that led there.
    void stop(const std::string& file, const std::string& what);
};

// Objects nest as deep as a gun's part tree (about a dozen levels); a file nested far deeper is
// broken, and the build is recursive, so it stops there.
constexpr int kMaxDepth = 100;
// Every scene of the game has a few thousand objects at most; prefabs that include one another
// several times over multiply (ten copies of ten copies ...) far beyond memory long before the
// include depth stops them.
constexpr int kMaxObjects = 100'000;
// Also what ends a prefab that includes itself. A prefab whose root is again a prefab adds no
// level of children, so the limit on nesting would not catch it. The name is added before the
// check: 16 in a chain pass and the 17th stops the build.
constexpr int kMaxPrefabDepth = 16;

// A content file's text; nothing, with why, when it cannot be read. A missing file says only
// that; one that is there (a FIFO, a folder, unreadable) says the system's reason too.
std::optional<std::string> readContent(const std::filesystem::path& path, const char* what,
                                       std::string& why) {
    std::string error;
    std::optional<std::string> text = readFile(path, &error);
    if (!text) {
        std::error_code ec;
        bool there = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
        why = std::string("cannot open the ") + what + (there ? " (" + error + ")" : "");
    }
    return text;
}

std::string describeKind(const json& v) {
    return std::string(v.type_name());
}

// From here on object() makes nothing and resolve() returns at once. The chain reads outermost
// first, as in "prefabs gun > slide > pin".
void Build::stop(const std::string& file, const std::string& what) {
    stopped_ = true;
    std::string chain;
    for (const std::string& name : prefabChain_) chain += (chain.empty() ? "" : " > ") + name;
    error(file, chain.empty() ? "(no prefab)" : "prefabs " + chain, what);
}

std::shared_ptr<const json> Build::prefab(const std::string& name, std::string& file) {
    file = "prefabs/" + name + ".json";
    // This must come before the check for broken prefabs: the read below makes an entry in
    // brokenPrefabs_ even when it succeeds, so with the two swapped the second use of a good
    // prefab would fail.
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    if (brokenPrefabs_.contains(name)) return nullptr;
    auto path = Resources::inside(contentDir_ / "prefabs", name + ".json");
    if (!path) {
        brokenPrefabs_[name] = "a prefab is named by its path below prefabs/";
        return nullptr;
    }
    std::optional<std::string> text = readContent(*path, "prefab file", brokenPrefabs_[name]);
    if (!text) return nullptr;
    try {
        // The right side of an assignment is evaluated first, so a parse that throws leaves no
        // null entry in prefabs_.
        return prefabs_[name] = std::make_shared<const json>(json::parse(*text));
    } catch (const std::exception& e) {
        brokenPrefabs_[name] = e.what();
        return nullptr;
    }
}

// Builds one entry and everything below it. `parent` is what the object hangs from and `base` what
// its reference paths start from; the two differ for nested objects. An entry naming a prefab
// builds the prefab's root first and then lays its own fields over it; any other entry makes an
// object itself. Null means nothing usable came of the entry, and the reason is already in the
// errors.
GameObject* Build::object(const json& def, Transform* parent, Transform* base,
                          const std::string& file, const std::shared_ptr<const json>& document) {
    if (stopped_) return nullptr;
    if (!def.is_object()) {
        error(file, parent ? parent->gameObject().path() : "(root)",
              "an object must be a JSON object");
        return nullptr;
    }
    if (def.contains("prefab")) {
        if (!def["prefab"].is_string()) {
            error(file, "(prefab)", "\"prefab\" must name a prefab");
            return nullptr;
        }
        std::string name = def["prefab"], prefabFile;
        std::shared_ptr<const json> p = prefab(name, prefabFile);
        if (!p) {
            error(file, "prefab '" + name + "'", brokenPrefabs_[name]);
            return nullptr;
        }
        prefabChain_.push_back(name);
        if (prefabChain_.size() > kMaxPrefabDepth) {
            stop(file, "prefabs include each other more than " + std::to_string(kMaxPrefabDepth) +
                           " deep; the load stops here");
            return nullptr;
        }
        // The prefab's own references are relative to its root: resolved against `o` below.
        std::size_t firstCreated = created_.size();
        // The base is null because the root that the prefab's paths start from does not exist
        // until this call returns.
        GameObject* o = object(*p, parent, nullptr, prefabFile, p);
        prefabChain_.pop_back();
        if (!o || stopped_) return nullptr;
        // Re-point the prefab's references at this copy's root.
        for (auto& r : refs_)
            if (!r.base && r.where.rfind(prefabFile, 0) == 0) r.base = &o->transform();
        // A nested prefab has set its own bases by the time it returns, so those still null under
        // this file's name belong to this copy. References of the scene file also have a null
        // base, but their text starts with another file name, and they go on to be looked up from
        // the scene's roots.
        for (auto& c : calls_)
            if (!c.base && c.where.rfind(prefabFile, 0) == 0) c.base = &o->transform();
        // copyObject() later needs the same base to read an object's paths again, so it is noted
        // in the definitions too. Objects that a nested prefab already settled have a base and are
        // passed over.
        for (std::size_t i = firstCreated; i < created_.size(); ++i)
            if (created_[i]->definition.base.isNull() && created_[i]->definition.file == prefabFile)
                created_[i]->definition.base = o->id();
        // The copy's root is defined by the including entry, which names the prefab.
        o->definition = {document, &def, file, base ? base->gameObject().id() : ObjectId{}};
        if (def.contains("name") && def["name"].is_string()) o->setName(def["name"]);
        // Only the fields present in the entry change: with a prefab root at scale 2 and an entry
        // giving just a position, the scale stays 2. Components and children are added to the
        // prefab's own, not merged with them, and their paths start from the including entry's
        // base.
        applyTransform(*o, def, file);
        if (def.contains("components"))
            for (auto& c : def["components"]) component(*o, c, base, file);
        if (def.contains("children")) children(def["children"], *o, base, file, document);
        return o;
    }
    if (!def.contains("name") || !def["name"].is_string()) {
        error(file, parent ? parent->gameObject().path() : "(root)", "an object needs a \"name\"");
        return nullptr;
    }
    // An entry that names a prefab is not counted itself, since the prefab's root is counted here.
    // Exactly 100,000 objects can be made; the next one ends the build.
    if (++objects_ > kMaxObjects) {
        stop(file, "more than " + readableNumber(kMaxObjects) +
                       " objects in one load; the load stops here");
        return nullptr;
    }
    GameObject& o = scene_.createObject(def["name"], parent);
    // `&def` points into the JSON that `document` owns, so the two are kept together and the entry
    // lives as long as the object's definition.
    o.definition = {document, &def, file, base ? base->gameObject().id() : ObjectId{}};
    created_.push_back(&o);
    applyTransform(o, def, file);
    if (def.contains("components")) {
        if (!def["components"].is_array())
            error(file, o.path(), "\"components\" must be a list");
        else
            for (auto& c : def["components"]) component(o, c, base, file);
    }
    if (def.contains("children")) children(def["children"], o, base, file, document);
    return &o;
}

void Build::children(const json& list, GameObject& o, Transform* base, const std::string& file,
                     const std::shared_ptr<const json>& document) {
    if (!list.is_array()) {
        error(file, o.path(), "\"children\" must be a list");
        return;
    }
    ++depth_;
    for (auto& c : list) {
        // `depth_` is the level of the children about to be made, with a root at 0: levels 0 to 99
        // are built and level 100 is refused. One error covers the whole list, and the build goes
        // on elsewhere.
        if (depth_ >= kMaxDepth) {
            error(file, o.path(),
                  "children nest more than " + std::to_string(kMaxDepth) + " levels deep");
            break;
        }
        object(c, &o.transform(), base, file, document);
    }
    --depth_;
}

// Serves a new object and the overrides on a prefab's root alike, so a field that is absent must
// leave the object as it is.
void Build::applyTransform(GameObject& o, const json& def, const std::string& file) {
    static const char* known[] = {"name",  "tag",   "active",     "position", "rotation",
                                  "scale", "order", "components", "children", "prefab"};
    for (auto& [key, v] : def.items()) {
        if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
            error(file, o.path(), "unknown object field \"" + key + "\"");
            continue;
        }
        Vec3 vec;
        if (key == "tag") {
            if (v.is_string())
                o.setTag(v);
            else
                error(file, o.path() + ": tag", "expected a string, got " + describeKind(v));
        } else if (key == "active") {
            if (v.is_boolean())
                o.setActive(v.get<bool>());
            else
                error(file, o.path() + ": active", "expected true or false");
        } else if (key == "position") {
            // The present z stands in when only x and y are given: a prefab root at z 3 with the
            // override [1, 2] ends at (1, 2, 3). A lone number, which rotation and scale accept,
            // is refused here.
            if (readVec(v, vec, o.transform().localPosition().z) && !v.is_number())
                o.transform().setLocalPosition(vec);
            else
                error(file, o.path() + ": position", "expected [x, y] or [x, y, z]");
        } else if (key == "rotation") {
            if (!readVec(v, vec, 0))
                error(file, o.path() + ": rotation", "expected degrees about z or [x, y, z]");
            else
                o.transform().setLocalEulerAngles(v.is_number() ? Vec3{0, 0, vec.z} : vec);
        } else if (key == "scale") {
            if (readVec(v, vec, 1))
                o.transform().setLocalScale(vec);
            else
                error(file, o.path() + ": scale", "expected a number or [x, y, z]");
        } else if (key == "order") {
            int order = 0;
            // Goes through the same check as a component's plain fields, which returns the problem
            // as text, empty when the value was taken.
            if (std::string problem = assignField({"order", &order}, v); problem.empty())
                o.setOrder(order);
            else
                error(file, o.path() + ": order", problem);
        }
    }
}

// Must be asked before the component is attached, or the new one would be found as the first of
// its type. For a type limited to one a scene, asking also records `o` as the holder, so ask only
// when about to attach.
bool Build::withinLimit(const GameObject& o, const std::string& type, const std::string& file) {
    switch (ComponentRegistry::limit(type)) {
        case ComponentLimit::None:
            return true;
        case ComponentLimit::OnePerObject:
            if (!o.getComponent(type)) return true;
            error(file, o.path(), "a second " + type + " on the object (it takes one)");
            return false;
        case ComponentLimit::OnePerScene: {
            // `emplace` leaves an existing entry alone, so `holder` is the first object that took
            // the type, and `first` is true only when that is this call.
            auto [holder, first] = onePerSceneHolders_.emplace(type, o.path());
            if (first) return true;
            error(file, o.path(),
                  "a second " + type + " in the scene (it takes one; the first is on " +
                      holder->second + ")");
            return false;
        }
    }
    return true;
}

void Build::component(GameObject& o, const json& def, Transform* base, const std::string& file) {
    if (!def.is_object() || !def.contains("type") || !def["type"].is_string()) {
        error(file, o.path(), "a component needs a \"type\"");
        return;
    }
    std::string type = def["type"];
    auto c = ComponentRegistry::create(type);
    if (!c) {
        error(file, o.path(), "unknown component type \"" + type + "\"");
        return;
    }
    if (!withinLimit(o, type, file)) return;
    // Attached first and then described, so the table refers to the component that the object now
    // holds. The table ends with this function; value() therefore copies out of it what resolve()
    // will need.
    Component& comp = o.attach(std::move(c), type);
    Fields table;
    comp.describe(table);
    for (auto& [key, v] : def.items()) {
        if (key == "type") continue;
        value(table, key, v, base, o.path() + ": " + type + "." + key, file);
    }
}

// Puts one JSON value into the field called `name`. Plain values are assigned now and lists of
// records are walked now, while references and calls are only checked for their outer shape and
// queued, because their targets may not exist yet.
void Build::value(const Fields& table, const std::string& name, const json& v, Transform* base,
                  const std::string& where, const std::string& file) {
    const Fields::Entry* e = table.find(name);
    if (!e) {
        // A nested record: {"pistol": {"withHammer": true}}.
        bool isRecord = false;
        // Nested fields are listed under dotted names. For {"pistol": {"withHammer": true}} there
        // is no field "pistol", but "pistol.withHammer" starts with "pistol.", so the value is
        // opened up and each inner key is looked up by its full name, to any depth.
        for (auto& entry : table.entries())
            if (entry.name.rfind(name + ".", 0) == 0) isRecord = true;
        if (isRecord && v.is_object()) {
            for (auto& [key, inner] : v.items())
                value(table, name + "." + key, inner, base, where + "." + key, file);
            return;
        }
        error(file, where, "unknown field");
        return;
    }
    std::string problem;
    if (auto* ref = std::get_if<Fields::Ref>(&e->value)) {
        // A null is accepted for a single reference and means no object. The elements of a list
        // are not looked at until resolve().
        bool ok = ref->isList ? v.is_array() : (v.is_object() || v.is_null());
        if (ok)
            refs_.push_back({*ref, v, base, file + ": " + where});
        else
            problem =
                ref->isList ? "expected a list of {\"ref\": path}" : "expected {\"ref\": path}";
    } else if (auto* calls = std::get_if<CallList*>(&e->value)) {
        if (v.is_array())
            calls_.push_back({*calls, v, base, file + ": " + where});
        else
            problem = "expected a list of calls";
    } else if (auto* records = std::get_if<Fields::RecordList>(&e->value)) {
        recordList(*records, v, base, where, file);
    } else {
        problem = assignField(*e, v);
    }
    if (!problem.empty()) error(file, where, problem);
}

void Build::recordList(const Fields::RecordList& records, const json& v, Transform* base,
                       const std::string& where, const std::string& file) {
    if (!v.is_array()) {
        error(file, where, "expected a list of records");
        return;
    }
    // Sized once, before any record is described: queued calls keep pointers into the records, and
    // growing the list later could move them.
    records.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!v[i].is_object()) {
            error(file, at, "expected a record, got " + describeKind(v[i]));
            continue;
        }
        Fields inner;
        records.describeAt(i, inner);
        for (auto& [key, innerValue] : v[i].items())
            value(inner, key, innerValue, base, at + "." + key, file);
    }
}

// Finds an object by path: from `base` when there is one, where an empty path is the base itself,
// else from the scene's roots, where the first part of the path names the root.
GameObject* Build::lookup(const std::string& path, Transform* base) const {
    if (base) {
        if (path.empty()) return &base->gameObject();
        Transform* t = base->find(path);
        return t ? &t->gameObject() : nullptr;
    }
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (GameObject* root : scene_.roots()) {
        if (root->name() != head) continue;
        if (slash == std::string::npos) return root;
        // Roots may share a name, so a miss goes on to the next. With two roots called Gun of
        // which only the second has a Barrel, "Gun/Barrel" finds the second one's, while "Gun"
        // alone gives the first.
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Climbs from `found` towards its root, gathering names, until it meets the original, then follows
// the same names below the copy. With the original Gun and `found` at Gun/Slide/Pin, the path is
// "Slide/Pin". When the copy has nothing there, `found` is kept. In a build that is not a copy,
// everything is returned unchanged.
GameObject* Build::remap(GameObject* found) const {
    if (!found || !remapFrom_) return found;
    std::string path;
    for (const GameObject* at = found; at;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr) {
        if (at == remapFrom_) {
            Transform* same = remapTo_->transform().find(path);
            return same ? &same->gameObject() : found;
        }
        path = path.empty() ? at->name() : at->name() + "/" + path;
    }
    return found;  // outside the original: the copy shares it
}

void Build::resolve() {
    // A build cut short leaves references into objects never made: one error said enough.
    if (stopped_) return;
    // True with a null `out` is a reference deliberately left empty; false means an error was
    // recorded and the caller skips the item.
    auto target = [&](const json& r, Transform* base, const std::string& where,
                      GameObject*& out) -> bool {
        if (r.is_null()) return out = nullptr, true;
        if (!r.is_object() || !r.contains("ref") || !r["ref"].is_string()) {
            errors_.push_back(where + ": expected {\"ref\": path}");
            return false;
        }
        std::string path = r["ref"];
        out = remap(lookup(path, base));
        if (!out) errors_.push_back(where + ": no object at \"" + path + "\"");
        return out != nullptr;
    };
    for (auto& p : refs_) {
        // Cleared before filling, so that what the component had there does not stay beside the
        // file's objects. If every item fails, the field is left empty.
        p.ref.clear();
        // A single reference is wrapped in a list of one, so both kinds go through the same loop.
        json items = p.ref.isList ? p.value : json::array({p.value});
        for (auto& r : items) {
            GameObject* o = nullptr;
            if (!target(r, p.base, p.where, o)) continue;
            if (!p.ref.assign(o))
                errors_.push_back(p.where + ": \"" + o->path() +
                                  "\" has no component of the field's type");
        }
    }
    for (auto& p : calls_) {
        p.list->clear();
        for (auto& c : p.value) {
            if (!c.is_object() || !c.contains("call") || !c["call"].is_string()) {
                errors_.push_back(p.where + ": a call needs \"call\": operation");
                continue;
            }
            CallBinding b;
            // A call without a target gets the empty path, which lookup() takes as the base
            // itself: inside a prefab, its root.
            json ref = c.contains("target") ? json{{"ref", c["target"]}} : json{{"ref", ""}};
            GameObject* o = nullptr;
            if (!ref["ref"].is_string() || !target(ref, p.base, p.where, o)) continue;
            // `o` cannot be null here: the reference built above is an object holding a string, so
            // target() either finds something or returns false.
            b.target = o->id();
            b.operation = c["call"];
            if (c.contains("component") && c["component"].is_string()) b.component = c["component"];
            if (c.contains("arg")) {
                b.hasArgument = true;
                // A string is taken without its quotes, anything else as its JSON text: "Main"
                // gives Main, 5 gives 5 and true gives true.
                b.argument = c["arg"].is_string() ? c["arg"].get<std::string>() : c["arg"].dump();
            }
            p.list->push_back(std::move(b));
        }
    }
}

// Always returns a scene, without objects when the document has the wrong shape, so the caller
// must look at `errors` to tell a failed load.
std::unique_ptr<Scene> buildScene(const std::filesystem::path& contentDir,
                                  std::shared_ptr<const json> doc, const std::string& file,
                                  const std::string& name, int buildIndex,
                                  std::vector<std::string>& errors) {
    auto scene = std::make_unique<Scene>(name, buildIndex);
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
        errors.push_back(file + ": a scene file is {\"objects\": [...]}");
        return scene;
    }
    Build build(contentDir, *scene, errors);
    // One Build serves all the roots, so they share the prefabs read and the object limit.
    // References are resolved only after the last root, which lets one root name another further
    // down.
    for (auto& def : (*doc)["objects"]) build.object(def, nullptr, nullptr, file, doc);
    build.resolve();
    return scene;
}
}  // namespace

std::unique_ptr<Scene> SceneLoader::loadSceneText(const std::string& text,
                                                  const std::string& fileLabel,
                                                  const std::string& name, int buildIndex,
                                                  std::vector<std::string>& errors) {
    std::shared_ptr<const json> doc;
    try {
        doc = std::make_shared<const json>(json::parse(text));
    } catch (const std::exception& e) {
        errors.push_back(fileLabel + ": " + e.what());
        // An empty scene stands in for text that does not parse, as it does for a file that cannot
        // be read.
        return std::make_unique<Scene>(name, buildIndex);
    }
    return buildScene(contentDir_, std::move(doc), fileLabel, name, buildIndex, errors);
}

std::unique_ptr<Scene> SceneLoader::loadScene(const std::string& name, int buildIndex,
                                              std::vector<std::string>& errors) {
    std::string file = "scenes/" + name + ".json";
    auto path = Resources::inside(contentDir_ / "scenes", name + ".json");
    if (!path) {
        errors.push_back(file + ": a scene is named by its path below scenes/");
        return std::make_unique<Scene>(name, buildIndex);
    }
    std::string why;
    std::optional<std::string> text = readContent(*path, "scene file", why);
    if (!text) {
        errors.push_back(file + ": " + why);
        return std::make_unique<Scene>(name, buildIndex);
    }
    return loadSceneText(*text, file, name, buildIndex, errors);
}

GameObject* SceneLoader::instantiatePrefab(Scene& scene, const std::string& name, Transform* parent,
                                           std::vector<std::string>& errors) {
    Build build(contentDir_, scene, errors);
    // An entry that only names the prefab, as a scene file could hold it, so the instance takes
    // the same way through object() and has its references pointed at its own root. It is shared
    // because the new object's definition keeps it, which lets copyObject() build the instance
    // again.
    auto entry = std::make_shared<const json>(json{{"prefab", name}});
    GameObject* o = build.object(*entry, parent, nullptr, "(instantiate)", entry);
    build.resolve();
    return o;
}

// Builds the object again from its file entry instead of duplicating the live one: field values
// that code changed since are not carried over, nor are children added at run time.
GameObject* SceneLoader::copyObject(Scene& scene, const GameObject& original, Transform* parent,
                                    std::vector<std::string>& errors) {
    const ObjectDefinition& d = original.definition;
    if (!d.entry) {
        errors.push_back("cannot copy \"" + original.path() +
                         "\": it was made by code, not from a scene or prefab file");
        return nullptr;
    }
    Build build(contentDir_, scene, errors);
    // The paths in the entry start from the same object as when the original was built. With no
    // base, or one that no longer exists, they are looked up from the scene's roots.
    GameObject* baseObject = d.base.get();
    Transform* base = baseObject ? &baseObject->transform() : nullptr;
    GameObject* copy = build.object(*d.entry, parent, base, d.file, d.document);
    if (!copy) return nullptr;
    // A template as it stands now: its name, place and active flag, with the file's values.
    copy->setName(original.name());
    // Local values are copied, so under another parent the copy stands in the same place relative
    // to that parent, not at the same place in the scene.
    copy->transform().setLocalPosition(original.transform().localPosition());
    copy->transform().setLocalRotation(original.transform().localRotation());
    copy->transform().setLocalScale(original.transform().localScale());
    copy->setActive(original.activeSelf());
    // The paths lead to the original's parts, since they start from the original's base. With the
    // pair set before resolve(), a reference to the original's own child becomes one to the copy's
    // child, and one to anything outside stays shared.
    build.remapInto(original, *copy);
    build.resolve();
    return copy;
}

}  // namespace sl
