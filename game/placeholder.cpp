// The game's components arrive folder by folder; until then the library holds this registration.
namespace game {
void RegisterAll() {}
}  // namespace game
