// Costs of the core: a frame of many per-frame components, and one post to many observers.
#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner)
public:
    void Update() override { transform().Rotate(90.0f * engine::Time::deltaTime()); }
    void Hit() { ++hits; }
    static void Operations(engine::OperationTable<Spinner>& ops) { ops("Hit", &Spinner::Hit); }
    int hits = 0;
};

void BM_FrameWith2000Objects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 2000; ++i) world.CreateObject("o")->AddComponent<Spinner>();
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameWith2000Objects);

void BM_PostTo100Observers(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 100; ++i) {
        auto* s = world.CreateObject("o")->AddComponent<Spinner>();
        world.bus().Register(s, "Hit");
    }
    for (auto _ : state) benchmark::DoNotOptimize(world.bus().Post(nullptr, "Hit"));
}
BENCHMARK(BM_PostTo100Observers);

// The baseline the post is compared with: 100 direct virtual-free calls of the same handler.
void BM_Direct100Calls(benchmark::State& state) {
    engine::World world;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 100; ++i) spinners.push_back(world.CreateObject("o")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (Spinner* s : spinners) s->Hit();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Direct100Calls);

}  // namespace
