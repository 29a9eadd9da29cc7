// A fighter that calls the screens, the layer above it, through a declaration
// written by hand, as no header of its own area could give it: linked as the
// fighters are alone (brimvale_area_alone), it must fail on that call.
namespace gx {
class GXScene;
}  // namespace gx

class KZMainLayer {
public:
    static gx::GXScene* scene();
};

gx::GXScene* FighterOpensTheMainMenu()
{
    return KZMainLayer::scene();
}
