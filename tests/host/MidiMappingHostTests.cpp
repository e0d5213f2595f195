#include "TestHost.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <cstring>
#include <set>

using namespace tindra::host;
namespace Vst = Steinberg::Vst;

namespace
{
// The file the host loads: the module itself on Windows, inside the bundle on Linux.
juce::File moduleBinary()
{
    const juce::File path(modulePath());
    if (!path.isDirectory())
        return path;
    const auto found = path.getChildFile("Contents").findChildFiles(juce::File::findFiles, true, "*.so");
    return found.isEmpty() ? juce::File() : found.getFirst();
}

// The module's audio component and edit controller, made from its factory and connected to each other
// as a host connects them, so that a test reaches the controller's MIDI mapping, which JUCE's hosting
// keeps to itself. A hosted instance stays loaded meanwhile, so the module has been entered as a host
// enters it, and opening it again only counts one more user.
class ConnectedClasses
{
public:
    ConnectedClasses()
    {
        hosted = loadInstance();
        if (hosted == nullptr || !library.open(moduleBinary().getFullPathName()))
            return;
        using GetFactory = Steinberg::IPluginFactory*(PLUGIN_API*)();
        const auto getFactory = reinterpret_cast<GetFactory>(library.getFunction("GetPluginFactory"));
        if (getFactory == nullptr)
            return;
        factory = Steinberg::owned(getFactory());

        for (Steinberg::int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info{};
            void* made = nullptr;
            if (factory->getClassInfo(i, &info) == Steinberg::kResultOk &&
                std::strcmp(info.category, kVstAudioEffectClass) == 0 &&
                factory->createInstance(info.cid, Vst::IComponent::iid, &made) == Steinberg::kResultOk)
                component = Steinberg::owned(static_cast<Vst::IComponent*>(made));
        }
        Steinberg::TUID controllerId{};
        void* made = nullptr;
        if (component == nullptr || component->initialize(nullptr) != Steinberg::kResultOk ||
            component->getControllerClassId(controllerId) != Steinberg::kResultOk ||
            factory->createInstance(controllerId, Vst::IEditController::iid, &made) != Steinberg::kResultOk)
            return;
        controller = Steinberg::owned(static_cast<Vst::IEditController*>(made));
        controller->initialize(nullptr);

        componentPoint = Steinberg::FUnknownPtr<Vst::IConnectionPoint>(component);
        controllerPoint = Steinberg::FUnknownPtr<Vst::IConnectionPoint>(controller);
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect(controllerPoint);
            controllerPoint->connect(componentPoint);
        }
        mapping = Steinberg::FUnknownPtr<Vst::IMidiMapping>(controller);
    }

    ~ConnectedClasses()
    {
        mapping = nullptr;
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            controllerPoint->disconnect(componentPoint);
            componentPoint->disconnect(controllerPoint);
        }
        controllerPoint = nullptr;
        componentPoint = nullptr;
        if (controller != nullptr)
            controller->terminate();
        controller = nullptr;
        if (component != nullptr)
            component->terminate();
        component = nullptr;
        factory = nullptr;
    }

    // The ids of every parameter the controller lists.
    std::set<Vst::ParamID> parameterIds() const
    {
        std::set<Vst::ParamID> ids;
        for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info{};
            if (controller->getParameterInfo(i, info) == Steinberg::kResultOk)
                ids.insert(info.id);
        }
        return ids;
    }

    std::unique_ptr<juce::AudioPluginInstance> hosted;
    juce::DynamicLibrary library;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    Steinberg::IPtr<Vst::IComponent> component;
    Steinberg::IPtr<Vst::IEditController> controller;
    Steinberg::IPtr<Vst::IConnectionPoint> componentPoint, controllerPoint;
    Steinberg::IPtr<Vst::IMidiMapping> mapping;
};

// Each test starts with the module's classes made and connected, and the controller's MIDI mapping at hand.
class HostedMidiMapping : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(classes.mapping, nullptr) << moduleBinary().getFullPathName(); }

    ConnectedClasses classes;
};
} // namespace

// Every controller number of every MIDI channel on the one event bus maps to a parameter of its own, as
// the client has always answered: hosts turn MIDI into those parameters, and MIDI learn hears it so.
TEST_F(HostedMidiMapping, EveryControllerOfEveryChannelMapsToAParameterOfItsOwn)
{
    const auto parameters = classes.parameterIds();

    std::set<Vst::ParamID> mapped;
    for (Steinberg::int16 channel = 0; channel < 16; ++channel)
        for (Vst::CtrlNumber cc = 0; cc < Vst::kCountCtrlNumber; ++cc)
        {
            Vst::ParamID id = Vst::kNoParamId;
            ASSERT_EQ(classes.mapping->getMidiControllerAssignment(0, channel, cc, id),
                      Steinberg::kResultTrue)
                << "channel " << channel << " controller " << cc;
            ASSERT_EQ(parameters.count(id), 1u) << "channel " << channel << " controller " << cc;
            mapped.insert(id);
        }
    EXPECT_EQ(mapped.size(), size_t(16 * Vst::kCountCtrlNumber));
}

// A bus other than 0, a channel outside 0 to 15 or a controller number outside the table is refused
// (Steinberg's validator asks for the controller numbers just past the last one).
TEST_F(HostedMidiMapping, QueriesOutsideTheTableAreRefused)
{
    struct Case
    {
        Steinberg::int32 bus;
        Steinberg::int16 channel;
        Vst::CtrlNumber cc;
    };
    std::vector<Case> cases = {
        {1, 0, 7},       {-1, 0, 7},    {0, -1, 7},     {0, 16, 7},    {0, 0, -1},
        {0, 15, -32768}, {0, 32767, 0}, {0, -32768, 0}, {0, 0, 32767}, {2, 16, Vst::kCountCtrlNumber}};
    for (Vst::CtrlNumber cc = Vst::kCountCtrlNumber; cc < Vst::kCountCtrlNumber + 16; ++cc)
        cases.push_back({0, 0, cc});

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "bus " << c.bus << " channel " << c.channel << " controller " << c.cc);
        Vst::ParamID id = Vst::kNoParamId;
        EXPECT_EQ(classes.mapping->getMidiControllerAssignment(c.bus, c.channel, c.cc, id),
                  Steinberg::kResultFalse);
    }
}
