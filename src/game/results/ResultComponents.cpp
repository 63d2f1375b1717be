/*
 * Hands the registry the component types of these screens, including the ResultFigure that
 * NewSkinUnlockUIForm looks up on a node; a further component type needs its own line in Register.
 */
#include "results/ResultComponents.h"

#include "engine/ComponentRegistry.h"
#include "results/GameOverUIForm.h"
#include "results/NewSkinUnlockUIForm.h"
#include "results/PrizeUIForm.h"
#include "results/ResultFigure.h"
#include "results/StarRatingDialog.h"
#include "results/TreasureUIForm.h"

namespace ww::ResultComponents {

void Register(ComponentRegistry& registry) {
    registry.Register<GameOverUIForm>();
    registry.Register<StarRatingDialog>();
    registry.Register<TreasureUIForm>();
    registry.Register<PrizeUIForm>();
    registry.Register<NewSkinUnlockUIForm>();
    registry.Register<ResultFigure>();
}

}  // namespace ww::ResultComponents
