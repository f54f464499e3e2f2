"""Computed layouts of the privileged compositing and GPU modules, and of the
records they carry, against the tables of their descriptions.

Same entries as test_layout_manifest: record -> (byte size, None for
unversioned, {field: (offset, bit or None, 1-based field index)}); methods ->
(request, reply or None).
"""

import os
import unittest

import tests.test_layout_manifest as base
from tests.test_layout_manifest import f, m
from tests.support import load

ROOT = base.ROOT
U = None
C = "services/zell/privileged/wirram/compositing/"
GL = "services/zell/privileged/wirram/gl/"
GPU = "platform/gpu/wirram/"
GPU_INFO = "gpu/wirram/"


STRUCTS = {
    C + "frame_sink_manager.wirram": {
        "RootCompositorFrameSinkParams": (64, U, {
            "frame_sink_id": f(8, 1), "widget": f(16, 2), "gpu_compositing": f(24, 3, 0),
            "renderer_settings": f(32, 4), "send_swap_size_notifications": f(24, 5, 1),
            "disable_frame_rate_limit": f(24, 6, 2), "set_present_duration_allowed": f(24, 7, 3),
            "compositor_frame_sink": f(28, 8), "compositor_frame_sink_client": f(40, 9),
            "display_private": f(48, 10), "display_client": f(52, 11),
            "external_begin_frame_controller": f(60, 12)}),
        "FrameCountingData": (16, U, {"per_sink_data": f(8, 1)}),
        "PerSinkFrameCount": (24, U, {"type": f(8, 1), "is_root": f(12, 2, 0),
                                      "presented_frames": f(16, 3)}),
    },
    C + "renderer_settings.wirram": {
        "RendererSettings": (24, U, {
            "apply_simple_frame_rate_throttling": f(8, 1, 0), "allow_antialiasing": f(8, 2, 1),
            "force_antialiasing": f(8, 3, 2), "force_blending_with_shaders": f(8, 4, 3),
            "highp_threshold_min": f(12, 5), "partial_swap_enabled": f(8, 6, 4),
            "release_overlay_resources_after_gpu_query": f(8, 7, 5),
            "should_clear_root_render_pass": f(8, 8, 6),
            "slow_down_compositing_scale_factor": f(16, 9),
            "auto_resize_output_surface": f(8, 10, 7), "requires_alpha_channel": f(9, 11, 0)}),
        "DebugRendererSettings": (16, U, {
            "tint_composited_content": f(8, 1, 0), "tint_composited_content_modulate": f(8, 2, 1),
            "show_overdraw_feedback": f(8, 3, 2), "show_dc_layer_debug_borders": f(8, 4, 3),
            "show_aggregated_damage": f(8, 5, 4)}),
    },
    C + "frame_sink_video_capture.wirram": {
        "VideoCaptureTarget": (32, U, {"frame_sink_id": f(8, 1), "sub_target": f(16, 2)}),
    },
    "services/zell/privileged/wirram/zell_main.wirram": {
        "FrameSinkManagerParams": (40, U, {
            "restart_id": f(8, 1), "use_activation_deadline": f(12, 2, 0),
            "activation_deadline_in_frames": f(16, 3), "frame_sink_manager": f(20, 4),
            "frame_sink_manager_client": f(24, 5), "debug_renderer_settings": f(32, 6)}),
    },
    GPU + "surface_handle.wirram": {"SurfaceHandle": (16, U, {"surface_handle": f(8, 1)})},
    GPU_INFO + "gpu_info.wirram": {
        "GpuInfo": (208, U, {
            "initialization_time": f(8, 1), "optimus": f(16, 2, 0), "amd_switchable": f(16, 3, 1),
            "gpu": f(24, 4), "secondary_gpus": f(32, 5), "pixel_shader_version": f(40, 6),
            "gl_ws_extensions": f(128, 17), "gl_reset_notification_strategy": f(20, 18),
            "software_rendering": f(16, 19, 2), "direct_rendering_version": f(136, 20),
            "sandboxed": f(16, 21, 3), "can_support_threaded_texture_mailbox": f(16, 24, 6),
            "dx_diagnostics": f(144, 25), "d3d12_feature_level": f(152, 26),
            "vulkan_version": f(156, 27), "overlay_info": f(160, 28),
            "shared_image_d3d": f(16, 29, 7),
            "video_decode_accelerator_supported_profiles": f(168, 30),
            "video_encode_accelerator_supported_profiles": f(176, 31),
            "jpeg_decode_accelerator_supported": f(17, 32, 0),
            "image_decode_accelerator_supported_profiles": f(184, 33),
            "subpixel_font_rendering": f(17, 34, 1), "visibility_callback_call_count": f(192, 35),
            "vulkan_info": f(200, 36)}),
        "GpuDevice": (80, U, {
            "vendor_id": f(8, 1), "device_id": f(12, 2), "sub_sys_id": f(16, 3),
            "revision": f(20, 4), "active": f(24, 5, 0), "vendor_string": f(32, 6),
            "device_string": f(40, 7), "driver_vendor": f(48, 8), "driver_version": f(56, 9),
            "cuda_compute_capability_major": f(28, 10), "luid": f(64, 11),
            "gpu_preference": f(72, 12)}),
        "Luid": (16, U, {"high": f(8, 1), "low": f(12, 2)}),
        "DxDiagNode": (24, U, {"values": f(8, 1), "children": f(16, 2)}),
        "OverlayInfo": (32, U, {
            "direct_composition": f(8, 1, 0), "supports_overlays": f(8, 2, 1),
            "yuy2_overlay_support": f(12, 3), "nv12_overlay_support": f(16, 4),
            "bgra8_overlay_support": f(20, 5), "rgb10a2_overlay_support": f(24, 6)}),
        "VideoDecodeAcceleratorSupportedProfile": (32, U, {
            "profile": f(8, 1), "max_resolution": f(16, 2), "min_resolution": f(24, 3),
            "encrypted_only": f(12, 4, 0)}),
        "VideoEncodeAcceleratorSupportedProfile": (40, U, {
            "profile": f(8, 1), "min_resolution": f(16, 2), "max_resolution": f(24, 3),
            "max_framerate_numerator": f(12, 4), "max_framerate_denominator": f(32, 5)}),
        "ImageDecodeAcceleratorSupportedProfile": (40, U, {
            "image_type": f(8, 1), "min_encoded_dimensions": f(16, 2),
            "max_encoded_dimensions": f(24, 3), "subsamplings": f(32, 4)}),
        "VulkanInfo": (48, U, {
            "api_version": f(8, 1), "used_api_version": f(12, 2),
            "instance_extensions": f(16, 3), "enabled_instance_extensions": f(24, 4),
            "instance_layers": f(32, 5), "physical_devices": f(40, 6)}),
        "VulkanPhysicalDeviceInfo": (48, U, {
            "properties": f(8, 1), "extensions": f(16, 2), "features": f(24, 3),
            "feature_sampler_ycbcr_conversion": f(32, 4, 0),
            "feature_protected_memory": f(32, 5, 1), "queue_families": f(40, 6)}),
        "VkExtensionProperties": (24, U, {"extension_name": f(8, 1), "spec_version": f(16, 2)}),
        "VkLayerProperties": (32, U, {
            "layer_name": f(8, 1), "spec_version": f(16, 2), "implementation_version": f(20, 3),
            "description": f(24, 4)}),
        "VkPhysicalDeviceProperties": (64, U, {
            "api_version": f(8, 1), "driver_version": f(12, 2), "vendor_id": f(16, 3),
            "device_id": f(20, 4), "device_type": f(24, 5), "device_name": f(32, 6),
            "pipeline_cache_uuid": f(40, 7), "limits": f(48, 8), "sparse_properties": f(56, 9)}),
        "VkPhysicalDeviceLimits": (488, U, {}),
        "VkPhysicalDeviceSparseProperties": (16, U, {}),
        "VkPhysicalDeviceFeatures": (16, U, {"robust_buffer_access": f(8, 1, 0),
                                             "inherited_queries": f(14, 55, 6)}),
        "VkQueueFamilyProperties": (32, U, {
            "queue_flags": f(8, 1), "queue_count": f(12, 2), "timestamp_valid_bits": f(16, 3),
            "min_image_transfer_granularity": f(24, 4)}),
        "VkExtent3D": (24, U, {"width": f(8, 1), "height": f(12, 2), "depth": f(16, 3)}),
    },
    GPU_INFO + "gpu_feature_info.wirram": {
        "GpuFeatureInfo": (64, U, {
            "status_values": f(8, 1), "enabled_gpu_driver_bug_workarounds": f(16, 2),
            "disabled_extensions": f(24, 3), "disabled_webgl_extensions": f(32, 4),
            "applied_gpu_blocklist_entries": f(40, 5),
            "applied_gpu_driver_bug_list_entries": f(48, 6),
            "supported_buffer_formats_for_allocation_and_texturing": f(56, 7)}),
    },
    GPU_INFO + "device_perf_info.wirram": {
        "DevicePerfInfo": (32, U, {
            "total_physical_memory_mb": f(8, 1), "total_disk_space_mb": f(12, 2),
            "hardware_concurrency": f(16, 3), "system_commit_limit_mb": f(20, 4),
            "d3d11_feature_level": f(24, 5), "has_discrete_gpu": f(28, 6)}),
    },
    GPU_INFO + "gpu_disk_cache_handle.wirram": {
        "GpuDiskCacheGlShaderHandle": (16, U, {"value": f(8, 1)}),
        "GpuDiskCachePellisWebGPUHandle": (16, U, {"value": f(8, 1)}),
    },
    GPU_INFO + "memory_stats.wirram": {
        "VideoMemoryUsageStats": (24, U, {"process_map": f(8, 1), "bytes_allocated": f(16, 2)}),
        "VideoMemoryProcessStats": (24, U, {"video_memory_bytes": f(8, 1),
                                            "has_duplicates": f(16, 2, 0)}),
    },
    "kelvar/public/wirram/bitmap.wirram": {
        "BitmapN32": (32, U, {"image_info": f(8, 1), "pixel_data": f(16, 2)}),
        "BitmapN32ImageInfo": (40, U, {
            "alpha_type": f(8, 1), "width": f(12, 2), "height": f(16, 3),
            "color_transfer_function": f(24, 4), "color_to_xyz_matrix": f(32, 5)}),
    },
}


METHODS = {
    C + "frame_sink_manager.wirram": {
        ("FrameSinkManager", "RegisterFrameSinkId"):
            (m(24, {"frame_sink_id": f(8, 1), "report_first_activation": f(16, 2, 0)}), None),
        ("FrameSinkManager", "InvalidateFrameSinkId"): (m(16, {"frame_sink_id": f(8, 1)}), None),
        ("FrameSinkManager", "SetFrameSinkDebugLabel"):
            (m(24, {"frame_sink_id": f(8, 1), "debug_label": f(16, 2)}), None),
        ("FrameSinkManager", "CreateRootCompositorFrameSink"): (m(16, {"params": f(8, 1)}), None),
        ("FrameSinkManager", "CreateFrameSinkBundle"):
            (m(32, {"bundle_id": f(8, 1), "receiver": f(16, 2), "client": f(20, 3)}), None),
        ("FrameSinkManager", "CreateCompositorFrameSink"):
            (m(40, {"frame_sink_id": f(8, 1), "bundle_id": f(16, 2), "receiver": f(24, 3),
                    "client": f(28, 4)}), None),
        ("FrameSinkManager", "DestroyCompositorFrameSink"):
            (m(16, {"frame_sink_id": f(8, 1)}), m(8)),
        ("FrameSinkManager", "RegisterFrameSinkHierarchy"):
            (m(24, {"parent_frame_sink_id": f(8, 1), "child_frame_sink_id": f(16, 2)}), None),
        ("FrameSinkManager", "UnregisterFrameSinkHierarchy"):
            (m(24, {"parent_frame_sink_id": f(8, 1), "child_frame_sink_id": f(16, 2)}), None),
        ("FrameSinkManager", "AddVideoDetectorObserver"): (m(16, {"observer": f(8, 1)}), None),
        ("FrameSinkManager", "CreateVideoCapturer"): (m(16, {"receiver": f(8, 1)}), None),
        ("FrameSinkManager", "EvictSurfaces"): (m(16, {"surface_ids": f(8, 1)}), None),
        ("FrameSinkManager", "Throttle"):
            (m(24, {"frame_sink_ids": f(8, 1), "interval": f(16, 2)}), None),
        ("FrameSinkManager", "StartThrottlingAllFrameSinks"): (m(16, {"interval": f(8, 1)}), None),
        ("FrameSinkManager", "StopThrottlingAllFrameSinks"): (m(8), None),
        ("FrameSinkManager", "RequestCopyOfOutput"):
            (m(24, {"surface_id": f(8, 1), "request": f(16, 2)}), None),
        ("FrameSinkManager", "CacheBackBuffer"):
            (m(24, {"cache_id": f(8, 1), "root_frame_sink_id": f(16, 2)}), None),
        ("FrameSinkManager", "EvictBackBuffer"): (m(16, {"cache_id": f(8, 1)}), m(8)),
        ("FrameSinkManager", "UpdateDebugRendererSettings"):
            (m(16, {"debug_settings": f(8, 1)}), None),
        ("FrameSinkManager", "StartFrameCountingForTest"): (m(16, {"bucket_size": f(8, 1)}), None),
        ("FrameSinkManager", "StopFrameCountingForTest"): (m(8), m(16, {"data": f(8, 1)})),
        ("FrameSinkManagerClient", "OnFirstSurfaceActivation"):
            (m(16, {"surface_info": f(8, 1)}), None),
        ("FrameSinkManagerClient", "OnAggregatedHitTestRegionListUpdated"):
            (m(24, {"frame_sink_id": f(8, 1), "hit_test_data": f(16, 2)}), None),
        ("FrameSinkManagerClient", "OnFrameTokenChanged"):
            (m(32, {"frame_sink_id": f(8, 1), "frame_token": f(16, 2),
                    "token_change_time": f(24, 3)}), None),
    },
    "services/zell/privileged/wirram/zell_main.wirram": {
        ("ZellMain", "CreateFrameSinkManager"): (m(16, {"params": f(8, 1)}), None),
        ("ZellMain", "CreateGpuService"):
            (m(40, {"gpu_service": f(8, 1), "gpu_host": f(12, 2), "auxiliary_remote": f(20, 3),
                    "shared_memory_region": f(32, 4), "host_option": f(28, 5)}), None),
        ("ZellMain", "CreateInfoCollectionGpuService"):
            (m(16, {"info_collection_gpu_service": f(8, 1)}), None),
        ("ZellMain", "StartDebugStream"): (m(16, {"debug_output": f(8, 1)}), None),
        ("ZellMain", "FilterDebugStream"): (m(24, {"filter": f(8, 1)}), None),
        ("ZellMain", "StopDebugStream"): (m(8), None),
        ("ZellDebugOutput", "LogFrame"): (m(24, {"record": f(8, 1)}), None),
    },
    C + "begin_frame_observer.wirram": {
        ("BeginFrameObserver", "OnStandaloneBeginFrame"): (m(16, {"args": f(8, 1)}), None),
    },
    C + "external_begin_frame_controller.wirram": {
        ("ExternalBeginFrameController", "IssueExternalBeginFrame"):
            (m(24, {"args": f(8, 1), "force": f(16, 2, 0)}), m(16, {"ack": f(8, 1)})),
    },
    C + "display_private.wirram": {
        ("DisplayPrivate", "SetDisplayVisible"): (m(16, {"visible": f(8, 1, 0)}), None),
        ("DisplayPrivate", "DisableSwapUntilResize"): (m(8), m(8)),
        ("DisplayPrivate", "Resize"): (m(16, {"size": f(8, 1)}), None),
        ("DisplayPrivate", "SetDisplayColorMatrix"): (m(16, {"color_matrix": f(8, 1)}), None),
        ("DisplayPrivate", "SetDisplayColorSpaces"):
            (m(16, {"display_color_spaces": f(8, 1)}), None),
        ("DisplayPrivate", "SetOutputIsSecure"): (m(16, {"secure": f(8, 1, 0)}), None),
        ("DisplayPrivate", "SetDisplayVSyncParameters"):
            (m(24, {"timebase": f(8, 1), "interval": f(16, 2)}), None),
        ("DisplayPrivate", "ForceImmediateDrawAndSwapIfPossible"): (m(8), None),
        ("DisplayPrivate", "AddVSyncParameterObserver"): (m(16, {"observer": f(8, 1)}), None),
        ("DisplayPrivate", "SetDelegatedInkPointRenderer"): (m(16, {"receiver": f(8, 1)}), None),
        ("DisplayPrivate", "SetStandaloneBeginFrameObserver"):
            (m(16, {"observer": f(8, 1)}), None),
        ("DisplayClient", "CreateLayeredWindowUpdater"): (m(16, {"receiver": f(8, 1)}), None),
        ("DisplayClient", "AddChildWindowToBrowser"): (m(16, {"child_window": f(8, 1)}), None),
    },
    C + "frame_sink_video_capture.wirram": {
        ("FrameSinkVideoCapturer", "SetFormat"): (m(16, {"format": f(8, 1)}), None),
        ("FrameSinkVideoCapturer", "SetMinCapturePeriod"):
            (m(16, {"min_capture_period": f(8, 1)}), None),
        ("FrameSinkVideoCapturer", "SetMinSizeChangePeriod"):
            (m(16, {"min_size_change_period": f(8, 1)}), None),
        ("FrameSinkVideoCapturer", "SetResolutionConstraints"):
            (m(32, {"min_size": f(8, 1), "max_size": f(16, 2),
                    "use_fixed_aspect_ratio": f(24, 3, 0)}), None),
        ("FrameSinkVideoCapturer", "SetAutoThrottlingEnabled"):
            (m(16, {"autothrottling_enabled": f(8, 1, 0)}), None),
        ("FrameSinkVideoCapturer", "ChangeTarget"):
            (m(24, {"target": f(8, 1), "crop_version": f(16, 2)}), None),
        ("FrameSinkVideoCapturer", "Start"):
            (m(24, {"consumer": f(8, 1), "buffer_format_preference": f(16, 2)}), None),
        ("FrameSinkVideoCapturer", "Stop"): (m(8), None),
        ("FrameSinkVideoCapturer", "RequestRefreshFrame"): (m(8), None),
        ("FrameSinkVideoCapturer", "CreateOverlay"):
            (m(16, {"stacking_index": f(8, 1), "receiver": f(12, 2)}), None),
        ("FrameSinkVideoCaptureOverlay", "SetImageAndBounds"):
            (m(24, {"image": f(8, 1), "bounds": f(16, 2)}), None),
        ("FrameSinkVideoCaptureOverlay", "SetBounds"): (m(16, {"bounds": f(8, 1)}), None),
        ("FrameSinkVideoConsumer", "OnFrameCaptured"):
            (m(48, {"data": f(8, 1), "info": f(24, 2), "content_rect": f(32, 3),
                    "callbacks": f(40, 4)}), None),
        ("FrameSinkVideoConsumer", "OnNewCropVersion"): (m(16, {"crop_version": f(8, 1)}), None),
        ("FrameSinkVideoConsumer", "OnFrameWithEmptyRegionCapture"): (m(8), None),
        ("FrameSinkVideoConsumer", "OnStopped"): (m(8), None),
        ("FrameSinkVideoConsumer", "OnLog"): (m(16, {"message": f(8, 1)}), None),
        ("FrameSinkVideoConsumerFrameCallbacks", "Done"): (m(8), None),
        ("FrameSinkVideoConsumerFrameCallbacks", "ProvideFeedback"):
            (m(16, {"feedback": f(8, 1)}), None),
    },
    C + "layered_window_updater.wirram": {
        ("LayeredWindowUpdater", "OnAllocatedSharedMemory"):
            (m(24, {"pixel_size": f(8, 1), "region": f(16, 2)}), None),
        ("LayeredWindowUpdater", "Draw"): (m(8), m(8)),
    },
    C + "vsync_parameter_observer.wirram": {
        ("VSyncParameterObserver", "OnVSyncParametersUpdated"):
            (m(24, {"timebase": f(8, 1), "interval": f(16, 2)}), None),
    },
    GL + "gpu_host.wirram": {
        ("GpuHost", "DidInitialize"):
            (m(48, {"gpu_info": f(8, 1), "gpu_feature_info": f(16, 2), "second_gpu_info": f(24, 3),
                    "second_gpu_feature_info": f(32, 4), "gpu_extra_info": f(40, 5)}), None),
        ("GpuHost", "DidFailInitialize"): (m(8), None),
        ("GpuHost", "DidCreateContextSuccessfully"): (m(8), None),
        ("GpuHost", "DidCreateOffscreenContext"): (m(16, {"url": f(8, 1)}), None),
        ("GpuHost", "DidDestroyOffscreenContext"): (m(16, {"url": f(8, 1)}), None),
        ("GpuHost", "DidDestroyChannel"): (m(16, {"client_id": f(8, 1)}), None),
        ("GpuHost", "DidDestroyAllChannels"): (m(8), None),
        ("GpuHost", "DidLoseContext"):
            (m(24, {"offscreen": f(8, 1, 0), "reason": f(12, 2), "active_url": f(16, 3)}), None),
        ("GpuHost", "DidUpdateGPUInfo"): (m(16, {"gpu_info": f(8, 1)}), None),
        ("GpuHost", "DidUpdateOverlayInfo"): (m(16, {"overlay_info": f(8, 1)}), None),
        ("GpuHost", "DidUpdateDXGIInfo"): (m(16, {"dxgi_info": f(8, 1)}), None),
        ("GpuHost", "DisableGpuCompositing"): (m(8), None),
        ("GpuHost", "GetIsolationKey"):
            (m(32, {"client_id": f(8, 1), "token": f(16, 2)}), m(16, {"isolation_key": f(8, 1)})),
        ("GpuHost", "StoreBlobToDisk"):
            (m(40, {"handle": f(8, 1), "key": f(24, 2), "blob": f(32, 3)}), None),
        ("GpuHost", "RecordLogMessage"):
            (m(32, {"severity": f(8, 1), "header": f(16, 2), "message": f(24, 3)}), None),
    },
    GL + "info_collection_gpu_service.wirram": {
        ("InfoCollectionGpuService", "RequestDxDiagNodeInfo"):
            (m(8), m(16, {"dx_diagnostics": f(8, 1)})),
        ("InfoCollectionGpuService", "GetGpuSupportedDx12VersionAndDevicePerfInfo"):
            (m(8), m(24, {"d3d12_feature_level": f(8, 1), "highest_shader_model_version": f(12, 2),
                          "device_perf_info": f(16, 3)})),
        ("InfoCollectionGpuService", "GetGpuSupportedVulkanVersionInfo"):
            (m(8), m(16, {"vulkan_version": f(8, 1)})),
    },
    GL + "gpu_service.wirram": {
        ("GpuService", "EstablishGpuChannel"):
            (m(24, {"client_id": f(8, 1), "client_tag": f(16, 2), "channel_flag": f(12, 3, 0)}),
             m(32, {"channel_handle": f(8, 1), "gpu_info": f(16, 2), "gpu_feature_info": f(24, 3)})),
        ("GpuService", "SetChannelClientPid"):
            (m(24, {"client_id": f(8, 1), "client_pid": f(16, 2)}), None),
        ("GpuService", "SetChannelDiskCacheHandle"):
            (m(32, {"client_id": f(8, 1), "cache_handle": f(16, 2)}), None),
        ("GpuService", "OnDiskCacheHandleDestoyed"): (m(24, {"cache_handle": f(8, 1)}), None),
        ("GpuService", "CloseChannel"): (m(16, {"client_id": f(8, 1)}), None),
        ("GpuService", "RegisterDCOMPSurfaceHandle"):
            (m(16, {"surface_handle": f(8, 1)}), m(16, {"token": f(8, 1)})),
        ("GpuService", "UnregisterDCOMPSurfaceHandle"): (m(16, {"token": f(8, 1)}), None),
        ("GpuService", "CreateVideoEncodeAcceleratorProvider"):
            (m(16, {"provider": f(8, 1)}), None),
        ("GpuService", "CreateGpuMemoryBuffer"):
            (m(48, {"id": f(8, 1), "size": f(16, 2), "format": f(24, 3), "usage": f(28, 4),
                    "client_id": f(32, 5), "surface_handle": f(40, 6)}),
             m(16, {"buffer_handle": f(8, 1)})),
        ("GpuService", "DestroyGpuMemoryBuffer"):
            (m(32, {"id": f(8, 1), "client_id": f(16, 2), "sync_token": f(24, 3)}), None),
        ("GpuService", "CopyGpuMemoryBuffer"):
            (m(24, {"buffer_handle": f(8, 1), "shared_memory": f(16, 2)}),
             m(16, {"success": f(8, 1, 0)})),
        ("GpuService", "GetVideoMemoryUsageStats"): (m(8), m(16, {"stats": f(8, 1)})),
        ("GpuService", "StartPeakMemoryMonitor"): (m(16, {"sequence_number": f(8, 1)}), None),
        ("GpuService", "GetPeakMemoryUsage"):
            (m(16, {"sequence_number": f(8, 1)}),
             m(24, {"peak_memory": f(8, 1), "peak_memory_per_source": f(16, 2)})),
        ("GpuService", "RequestDXGIInfo"): (m(8), m(16, {"dxgi_info": f(8, 1)})),
        ("GpuService", "LoadedBlob"):
            (m(40, {"cache_handle": f(8, 1), "key": f(24, 2), "data": f(32, 3)}), None),
        ("GpuService", "WakeUpGpu"): (m(8), None),
        ("GpuService", "GpuSwitched"): (m(16, {"gpu_preference": f(8, 1)}), None),
        ("GpuService", "OnMemoryPressure"): (m(16, {"level": f(8, 1)}), None),
        ("GpuService", "GetPellisInfo"): (m(8), m(16, {"info_list": f(8, 1)})),
        ("GpuService", "Crash"): (m(8), None),
        ("GpuService", "Hang"): (m(8), None),
        ("GpuService", "ThrowJavaException"): (m(8), None),
    },
    "services/zell/public/wirram/gpu.wirram": {
        ("GpuMemoryBufferFactory", "CreateGpuMemoryBuffer"):
            (m(32, {"id": f(8, 1), "size": f(16, 2), "format": f(24, 3), "usage": f(28, 4)}),
             m(16, {"buffer_handle": f(8, 1)})),
        ("GpuMemoryBufferFactory", "Method1"): (m(24, {"id": f(8, 1), "sync_token": f(16, 2)}), None),
        ("GpuMemoryBufferFactory", "CopyGpuMemoryBuffer"):
            (m(24, {"buffer_handle": f(8, 1), "shared_memory": f(16, 2)}),
             m(16, {"success": f(8, 1, 0)})),
        ("Gpu", "Method0"): (m(16, {"receiver": f(8, 1)}), None),
        ("Gpu", "EstablishGpuChannel"):
            (m(8), m(32, {"client_id": f(8, 1), "channel_handle": f(12, 2), "gpu_info": f(16, 3),
                          "gpu_feature_info": f(24, 4)})),
        ("Gpu", "Method2"): (m(16, {"receiver": f(8, 1)}), None),
    },
    "components/discardable_memory/public/wirram/discardable_shared_memory_manager.wirram": {
        ("DiscardableSharedMemoryManager", "AllocateLockedDiscardableSharedMemory"):
            (m(16, {"size": f(8, 1), "id": f(12, 2)}), m(16, {"region": f(8, 1)})),
        ("DiscardableSharedMemoryManager", "ReleaseDiscardableSharedMemory"):
            (m(16, {"id": f(8, 1)}), None),
    },
}

# Methods with their interface's method count and the request flags of the
# methods with replies: (asynchronous, synchronous or None).
FLAGS = {
    C + "frame_sink_manager.wirram": {
        "FrameSinkManager": (21, {"DestroyCompositorFrameSink": (1, 13), "EvictBackBuffer": (1, 5),
                                  "StopFrameCountingForTest": (1, None)}),
        "FrameSinkManagerClient": (3, {}),
    },
    C + "display_private.wirram": {
        "DisplayPrivate": (11, {"DisableSwapUntilResize": (1, 5)}),
        "DisplayClient": (2, {}),
    },
    GL + "gpu_service.wirram": {
        "GpuService": (30, {"EstablishGpuChannel": (1, 13), "RegisterDCOMPSurfaceHandle": (1, None),
                            "CreateGpuMemoryBuffer": (1, 13), "CopyGpuMemoryBuffer": (1, None),
                            "GetVideoMemoryUsageStats": (1, None),
                            "GetPeakMemoryUsage": (1, None), "RequestDXGIInfo": (1, None),
                            "GetPellisInfo": (1, None)}),
    },
    GL + "gpu_host.wirram": {"GpuHost": (15, {"GetIsolationKey": (1, None)})},
    "services/zell/privileged/wirram/zell_main.wirram": {"ZellMain": (6, {}),
                                                         "ZellDebugOutput": (1, {})},
}


class PrivilegedLayoutManifestTest(unittest.TestCase):
    maxDiff = None
    check_record = base.LayoutManifestTest.check_record
    check_struct_tables = base.LayoutManifestTest.check_struct_tables
    check_method_tables = base.LayoutManifestTest.check_method_tables
    check_union_tags = base.LayoutManifestTest.check_union_tags

    def test_struct_records(self):
        self.check_struct_tables([(load(os.path.join(ROOT, path), [ROOT]), t) for path, t in STRUCTS.items()])

    def test_method_records(self):
        self.check_method_tables([(load(os.path.join(ROOT, path), [ROOT]), t) for path, t in METHODS.items()])

    def test_method_counts_and_flags(self):
        for path, table in FLAGS.items():
            interfaces = {i.name: i for i in load(os.path.join(ROOT, path), [ROOT]).interfaces}
            for iname, (count, flags) in table.items():
                with self.subTest(interface=iname):
                    interface = interfaces[iname]
                    self.assertEqual(len(interface.methods), count)
                    self.assertEqual({x.name: (x.request_flags, x.sync_request_flags)
                                      for x in interface.methods if x.has_reply}, flags)

    def test_union_tags(self):
        cases = [
            (C + "frame_sink_video_capture.wirram", "VideoCaptureSubTarget",
             ["subtree_capture_id", "region_capture_crop_id"]),
            (GPU_INFO + "gpu_disk_cache_handle.wirram", "GpuDiskCacheHandle",
             ["gl_shader_handle", "pellis_webgpu_handle"]),
            ("tressle/public/wirram/tokens.wirram", "WebGPUExecutionContextToken",
             ["document_token", "dedicated_worker_token"]),
        ]
        self.check_union_tags(cases)


if __name__ == "__main__":
    unittest.main()
