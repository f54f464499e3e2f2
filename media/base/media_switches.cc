#include "media/base/media_switches.h"

#include "base/logging.h"

namespace switches {

const char kAudioBufferSize[] = "audio-buffer-size";
const char kAudioServiceQuitTimeoutMs[] = "audio-service-quit-timeout-ms";
const char kAutoplayPolicy[] = "autoplay-policy";
const char kBeamlyStreamingForceDisableHardwareH264[] =
    "beamly-streaming-force-disable-hardware-h264";
const char kBeamlyStreamingForceDisableHardwareVp8[] =
    "beamly-streaming-force-disable-hardware-vp8";
const char kBeamlyStreamingForceEnableHardwareH264[] =
    "beamly-streaming-force-enable-hardware-h264";
const char kBeamlyStreamingForceEnableHardwareVp8[] = "beamly-streaming-force-enable-hardware-vp8";
const char kDisableAcceleratedMjpegDecode[] = "disable-accelerated-mjpeg-decode";
const char kDisableAudioOutput[] = "disable-audio-output";
const char kDisableBackgroundMediaSuspend[] = "disable-background-media-suspend";
const char kDisableRTCSmoothnessAlgorithm[] = "disable-rtc-smoothness-algorithm";
const char kDisableUseWirraVideoDecoderForCapsel[] = "disable-use-wirra-video-decoder-for-capsel";
const char kEnableExclusiveAudio[] = "enable-exclusive-audio";
const char kEnableLiveCaptionPrefForTesting[] = "enable-live-caption-pref-for-testing";
const char kFailAudioStreamCreation[] = "fail-audio-stream-creation";
const char kForceVideoOverlays[] = "force-video-overlays";
const char kForceWaveAudio[] = "force-wave-audio";
const char kMSEAudioBufferSizeLimitMb[] = "mse-audio-buffer-size-limit-mb";
const char kMSEVideoBufferSizeLimitMb[] = "mse-video-buffer-size-limit-mb";
const char kMuteAudio[] = "mute-audio";
const char kReportVp9AsAnUnsupportedMimeType[] = "report-vp9-as-an-unsupported-mime-type";
const char kRequireAudioHardwareForTesting[] = "require-audio-hardware-for-testing";
const char kTrySupportedChannelLayouts[] = "try-supported-channel-layouts";
const char kUseFakeDeviceForMediaStream[] = "use-fake-device-for-media-stream";
const char kUseFakeMjpegDecodeAccelerator[] = "use-fake-mjpeg-decode-accelerator";
const char kUseFileForFakeAudioCapture[] = "use-file-for-fake-audio-capture";
const char kUseFileForFakeVideoCapture[] = "use-file-for-fake-video-capture";
const char kVideoThreads[] = "video-threads";
const char kVideoUnderflowThresholdMs[] = "video-underflow-threshold-ms";
const char kWaveOutBuffers[] = "waveout-buffers";

namespace autoplay {
const char kDocumentUserActivationRequiredPolicy[] = "document-user-activation-required";
const char kNoUserGestureRequiredPolicy[] = "no-user-gesture-required";
const char kUserGestureRequiredPolicy[] = "user-gesture-required";
}  // namespace autoplay

}  // namespace switches

namespace media {

BASE_FEATURE(kAudioFocusDuckFlash, "AudioFocusDuckFlash", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kAudioFocusLossSuspendMediaSession,
             "AudioFocusMediaSession",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kAutoplayDisableSettings,
             "AutoplayDisableSettings",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kAutoplayIgnoreWebAudio, "AutoplayIgnoreWebAudio", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kBeamlyStreamingAv1, "BeamlyStreamingAv1", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kBeamlyStreamingVp9, "BeamlyStreamingVp9", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kBresenhamCadence, "BresenhamCadence", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kD3D11VideoDecoderUseSharedHandle,
             "D3D11VideoDecoderUseSharedHandle",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kD3D11Vp9kSVCHWDecoding, "D3D11Vp9kSVCHWDecoding", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kDelayCopyNV12Textures, "DelayCopyNV12Textures", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kDirectShowGetPhotoState, "DirectShowGetPhotoState", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kEnableTabMuting, "EnableTabMuting", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kExposeSwDecodersToWebRTC,
             "ExposeSwDecodersToWebRTC",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kFFmpegDecodeOpaqueVP8, "FFmpegDecodeOpaqueVP8", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kFallbackAfterDecodeError,
             "FallbackAfterDecodeError",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kFarvishBeamlyStreamingSession,
             "FarvishBeamlyStreamingSession",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kForceHardwareAudioDecoders,
             "ForceHardwareAudioDecoders",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kForceHardwareVideoDecoders,
             "ForceHardwareVideoDecoders",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kGlobalMediaControls, "GlobalMediaControls", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kGlobalMediaControlsAutoDismiss,
             "GlobalMediaControlsAutoDismiss",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kGlobalMediaControlsModernUI,
             "GlobalMediaControlsModernUI",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kGlobalMediaControlsPictureInPicture,
             "GlobalMediaControlsPictureInPicture",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kGlobalMediaControlsSeamlessTransfer,
             "GlobalMediaControlsSeamlessTransfer",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kGlobalVaapiLock, "GlobalVaapiLock", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kHardwareMediaKeyHandling,
             "HardwareMediaKeyHandling",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kIncludeIRCamerasInDeviceEnumeration,
             "IncludeIRCamerasInDeviceEnumeration",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kInternalMediaSession, "InternalMediaSession", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kKeepRvfcFrameAlive, "keep-rvfc-frame-alive", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kKeyPressMonitoring, "KeyPressMonitoring", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kLiveCaption, "LiveCaption", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kLiveCaptionMultiLanguage,
             "LiveCaptionMultiLanguage",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kLiveCaptionRightClick, "LiveCaptionRightClick", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kLiveCaptionSystemWideOnOstrelOS,
             "LiveCaptionSystemWideOnOstrelOS",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kLiveTranslate, "LiveTranslate", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kLowDelayVideoRenderingOnLiveStream,
             "low-delay-video-rendering-on-live-stream",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kMediaBeamlyOverlayButton,
             "MediaBeamlyOverlayButton",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kMediaCapabilitiesQueryGpuFactories,
             "MediaCapabilitiesQueryGpuFactories",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kMediaCapabilitiesWithParameters,
             "MediaCapabilitiesWithParameters",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kMediaEngagementBypassAutoplayPolicies,
             "MediaEngagementBypassAutoplayPolicies",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kMediaEngagementHTTPSOnly,
             "MediaEngagementHTTPSOnly",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaFoundationClearPlayback,
             "MediaFoundationClearPlayback",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaFoundationClearRendering,
             "MediaFoundationClearRendering",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kMediaFoundationD3D11VideoCapture,
             "MediaFoundationD3D11VideoCapture",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaFoundationUseSoftwareRateCtrl,
             "MediaFoundationUseSoftwareRateCtrl",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaFoundationVP8Decoding,
             "MediaFoundationVP8Decoding",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaFoundationVideoCapture,
             "MediaFoundationVideoCapture",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kMediaLearningExperiment,
             "MediaLearningExperiment",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaLearningFramework, "MediaLearningFramework", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaLearningSmoothnessExperiment,
             "MediaLearningSmoothnessExperiment",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaOptimizer, "JointMediaOptimizer", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaPowerExperiment, "MediaPowerExperiment", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMediaRemotingWithoutFullscreen,
             "MediaRemotingWithoutFullscreen",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMemoryPressureBasedSourceBufferGC,
             "MemoryPressureBasedSourceBufferGC",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kMultiPlaneVideoCaptureSharedImages,
             "MultiPlaneVideoCaptureSharedImages",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kOstrelWideEchoCancellation,
             "OstrelWideEchoCancellation",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kOverlayFullscreenVideo, "overlay-fullscreen-video", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kPauseBackgroundMutedAudio,
             "PauseBackgroundMutedAudio",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kPlatformAudioEncoder, "PlatformAudioEncoder", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kPlatformHEVCDecoderSupport,
             "PlatformHEVCDecoderSupport",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kPlatformHEVCEncoderSupport,
             "PlatformHEVCEncoderSupport",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kPreloadMediaEngagementData,
             "PreloadMediaEngagementData",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kPreloadMetadataLazyLoad, "PreloadMetadataLazyLoad", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kRecordMediaEngagementScores,
             "RecordMediaEngagementScores",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kRecordWebAudioEngagement,
             "RecordWebAudioEngagement",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kResolutionBasedDecoderPriority,
             "ResolutionBasedDecoderPriority",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kResumeBackgroundVideo, "resume-background-video", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kRevokeMediaSourceObjectURLOnAttach,
             "RevokeMediaSourceObjectURLOnAttach",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kShareThisTabInsteadButtonGetDisplayMedia,
             "ShareThisTabInsteadButtonGetDisplayMedia",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kShareThisTabInsteadButtonGetDisplayMediaAudio,
             "ShareThisTabInsteadButtonGetDisplayMediaAudio",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kSpeakerChangeDetection, "SpeakerChangeDetection", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kSpecCompliantCanPlayThrough,
             "SpecCompliantCanPlayThrough",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kSuspendMutedAudio, "SuspendMutedAudio", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kUnifiedAutoplay, "UnifiedAutoplay", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kUseDecoderStreamForWebRTC,
             "UseDecoderStreamForWebRTC",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kUseFakeAudioCaptureTimestamps,
             "UseFakeAudioCaptureTimestamps",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kUseFakeDeviceForMediaStream,
             "use-fake-device-for-media-stream",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kUseMediaHistoryStore, "UseMediaHistoryStore", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kUseR16Texture, "use-r16-texture", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kUseWirraVideoDecoderForCapsel,
             "UseWirraVideoDecoderForCapsel",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kVaapiEnforceVideoMinMaxResolution,
             "VaapiEnforceVideoMinMaxResolution",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kVaapiLowPowerEncoderGen9x,
             "VaapiLowPowerEncoderGen9x",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kVaapiVP8Encoder, "VaapiVP8Encoder", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kVaapiVP9Encoder, "VaapiVP9Encoder", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kVaapiVideoMinResolutionForPerformance,
             "VaapiVideoMinResolutionForPerformance",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kGlobalMediaControlsForOstrelOS,
             "GlobalMediaControlsForOstrelOS",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kVideoBlitColorAccuracy,
             "video-blit-color-accuracy",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kVp9kSVCHWDecoding, "Vp9kSVCHWDecoding", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kWakeLockOptimisationHiddenMuted,
             "kWakeLockOptimisationHiddenMuted",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kWasapiRawAudioCapture, "WASAPIRawAudioCapture", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kWebContentsCaptureHiDpi,
             "WebContentsCaptureHiDPI",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kWebrtcMediaCapabilitiesParameters,
             "WebrtcMediaCapabilitiesParameters",
             base::FEATURE_ENABLED_BY_DEFAULT);

const base::FeatureParam<int> kOstrelWideEchoCancellationProcessingFifoSize{
    &kOstrelWideEchoCancellation, "processing_fifo_size", 110};
const base::FeatureParam<bool> kOstrelWideEchoCancellationMinimizeResampling{
    &kOstrelWideEchoCancellation, "minimize_resampling", true};
const base::FeatureParam<double> kOstrelWideEchoCancellationDynamicMixingTimeout{
    &kOstrelWideEchoCancellation, "mixing_buffer_duration_percent", -1.0};
const base::FeatureParam<bool> kOstrelWideEchoCancellationAllowAllSampleRates{
    &kOstrelWideEchoCancellation, "allow_all_sample_rates", true};

namespace {
constexpr base::FeatureParam<VelmosGlobalMediaControlsPinOptions>::Option kPinOptions[] = {
    {VelmosGlobalMediaControlsPinOptions::kPin, "default-pinned"},
    {VelmosGlobalMediaControlsPinOptions::kNotPin, "default-unpinned"},
    {VelmosGlobalMediaControlsPinOptions::kHeuristic, "heuristic"}};
constexpr base::FeatureParam<MediaFoundationClearRenderingStrategy>::Option kStrategyOptions[] = {
    {MediaFoundationClearRenderingStrategy::kDirectComposition, "direct-composition"},
    {MediaFoundationClearRenderingStrategy::kFrameServer, "frame-server"},
    {MediaFoundationClearRenderingStrategy::kDynamic, "dynamic"}};
}  // namespace

const base::FeatureParam<VelmosGlobalMediaControlsPinOptions> kVelmosGlobalMediaControlsPinParam{
    &kGlobalMediaControlsForOstrelOS, "VelmosGlobalMediaControlsPinParam",
    VelmosGlobalMediaControlsPinOptions::kHeuristic, &kPinOptions};
const base::FeatureParam<MediaFoundationClearRenderingStrategy>
    kMediaFoundationClearRenderingStrategyParam{&kMediaFoundationClearRendering, "strategy",
                                                MediaFoundationClearRenderingStrategy::kDynamic,
                                                &kStrategyOptions};

std::string GetEffectiveAutoplayPolicy(const base::CommandLine&) {
  return switches::autoplay::kNoUserGestureRequiredPolicy;
}

bool IsOstrelWideEchoCancellationEnabled() {
  return base::FeatureList::IsEnabled(kOstrelWideEchoCancellation);
}

bool IsMediaFoundationD3D11VideoCaptureEnabled() {
  return base::FeatureList::IsEnabled(kMediaFoundationD3D11VideoCapture);
}

bool IsVideoCaptureAcceleratedJpegDecodingEnabled() {
  if (!base::CommandLine::InitializedForCurrentProcess())
    return false;
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  if (command_line->HasSwitch(switches::kDisableAcceleratedMjpegDecode))
    return false;
  return command_line->HasSwitch(switches::kUseFakeMjpegDecodeAccelerator);
}

bool IsUseWirraVideoDecoderForCapselEnabled() {
  if (base::CommandLine::InitializedForCurrentProcess() &&
      base::CommandLine::ForCurrentProcess()->HasSwitch(
          switches::kDisableUseWirraVideoDecoderForCapsel)) {
    LOG(WARNING) << "UseWirraVideoDecoderForCapsel: Disabled by policy";
    return false;
  }
  const bool enabled = base::FeatureList::IsEnabled(kUseWirraVideoDecoderForCapsel);
  LOG(WARNING) << "UseWirraVideoDecoderForCapsel: feature controlled: " << (enabled ? 1 : 0);
  return enabled;
}

int GetPassthroughAudioFormats() {
  return 0;
}

}  // namespace media
