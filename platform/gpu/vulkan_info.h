/*
 * Holds a Vulkan report as plain values: instance data at the top, then one entry per physical
 * device with its properties, limits, features and queue families nested by value. The long
 * structures are generated from macro lists, so one list entry yields one member, and the lists
 * stay defined for includers that need to walk the same members. Numbers start at zero, booleans
 * at false and containers empty. Equality is defaulted throughout, so two reports are equal only
 * when all their nested members are. Nothing here calls Vulkan or checks a value; whoever fills
 * the report answers for its contents.
 */
#ifndef GPU_VULKAN_INFO_H_
#define GPU_VULKAN_INFO_H_

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

// The Vulkan structures the GPU process reports, mirrored member by member
// in the order the Vulkan API declares them (names in snake case), so that
// the library needs no Vulkan headers. Each list names a member with its
// type (X) or, for a fixed array, its element type, count and the name of
// its reader (A); the features and sparse properties are all booleans.
#define NV_GPU_VULKAN_LIMITS(X, A)                                       \
  X(uint32_t, max_image_dimension1d)                                     \
  X(uint32_t, max_image_dimension2d)                                     \
  X(uint32_t, max_image_dimension3d)                                     \
  X(uint32_t, max_image_dimension_cube)                                  \
  X(uint32_t, max_image_array_layers)                                    \
  X(uint32_t, max_texel_buffer_elements)                                 \
  X(uint32_t, max_uniform_buffer_range)                                  \
  X(uint32_t, max_storage_buffer_range)                                  \
  X(uint32_t, max_push_constants_size)                                   \
  X(uint32_t, max_memory_allocation_count)                               \
  X(uint32_t, max_sampler_allocation_count)                              \
  X(uint64_t, buffer_image_granularity)                                  \
  X(uint64_t, sparse_address_space_size)                                 \
  X(uint32_t, max_bound_descriptor_sets)                                 \
  X(uint32_t, max_per_stage_descriptor_samplers)                         \
  X(uint32_t, max_per_stage_descriptor_uniform_buffers)                  \
  X(uint32_t, max_per_stage_descriptor_storage_buffers)                  \
  X(uint32_t, max_per_stage_descriptor_sampled_images)                   \
  X(uint32_t, max_per_stage_descriptor_storage_images)                   \
  X(uint32_t, max_per_stage_descriptor_input_attachments)                \
  X(uint32_t, max_per_stage_resources)                                   \
  X(uint32_t, max_descriptor_set_samplers)                               \
  X(uint32_t, max_descriptor_set_uniform_buffers)                        \
  X(uint32_t, max_descriptor_set_uniform_buffers_dynamic)                \
  X(uint32_t, max_descriptor_set_storage_buffers)                        \
  X(uint32_t, max_descriptor_set_storage_buffers_dynamic)                \
  X(uint32_t, max_descriptor_set_sampled_images)                         \
  X(uint32_t, max_descriptor_set_storage_images)                         \
  X(uint32_t, max_descriptor_set_input_attachments)                      \
  X(uint32_t, max_vertex_input_attributes)                               \
  X(uint32_t, max_vertex_input_bindings)                                 \
  X(uint32_t, max_vertex_input_attribute_offset)                         \
  X(uint32_t, max_vertex_input_binding_stride)                           \
  X(uint32_t, max_vertex_output_components)                              \
  X(uint32_t, max_tessellation_generation_level)                         \
  X(uint32_t, max_tessellation_patch_size)                               \
  X(uint32_t, max_tessellation_control_per_vertex_input_components)      \
  X(uint32_t, max_tessellation_control_per_vertex_output_components)     \
  X(uint32_t, max_tessellation_control_per_patch_output_components)      \
  X(uint32_t, max_tessellation_control_total_output_components)          \
  X(uint32_t, max_tessellation_evaluation_input_components)              \
  X(uint32_t, max_tessellation_evaluation_output_components)             \
  X(uint32_t, max_geometry_shader_invocations)                           \
  X(uint32_t, max_geometry_input_components)                             \
  X(uint32_t, max_geometry_output_components)                            \
  X(uint32_t, max_geometry_output_vertices)                              \
  X(uint32_t, max_geometry_total_output_components)                      \
  X(uint32_t, max_fragment_input_components)                             \
  X(uint32_t, max_fragment_output_attachments)                           \
  X(uint32_t, max_fragment_dual_src_attachments)                         \
  X(uint32_t, max_fragment_combined_output_resources)                    \
  X(uint32_t, max_compute_shared_memory_size)                            \
  A(uint32_t, 3, max_compute_work_group_count, MaxComputeWorkGroupCount) \
  X(uint32_t, max_compute_work_group_invocations)                        \
  A(uint32_t, 3, max_compute_work_group_size, MaxComputeWorkGroupSize)   \
  X(uint32_t, sub_pixel_precision_bits)                                  \
  X(uint32_t, sub_texel_precision_bits)                                  \
  X(uint32_t, mipmap_precision_bits)                                     \
  X(uint32_t, max_draw_indexed_index_value)                              \
  X(uint32_t, max_draw_indirect_count)                                   \
  X(float, max_sampler_lod_bias)                                         \
  X(float, max_sampler_anisotropy)                                       \
  X(uint32_t, max_viewports)                                             \
  A(uint32_t, 2, max_viewport_dimensions, MaxViewportDimensions)         \
  A(float, 2, viewport_bounds_range, ViewportBoundsRange)                \
  X(uint32_t, viewport_sub_pixel_bits)                                   \
  X(uint64_t, min_memory_map_alignment)                                  \
  X(uint64_t, min_texel_buffer_offset_alignment)                         \
  X(uint64_t, min_uniform_buffer_offset_alignment)                       \
  X(uint64_t, min_storage_buffer_offset_alignment)                       \
  X(int32_t, min_texel_offset)                                           \
  X(uint32_t, max_texel_offset)                                          \
  X(int32_t, min_texel_gather_offset)                                    \
  X(uint32_t, max_texel_gather_offset)                                   \
  X(float, min_interpolation_offset)                                     \
  X(float, max_interpolation_offset)                                     \
  X(uint32_t, sub_pixel_interpolation_offset_bits)                       \
  X(uint32_t, max_framebuffer_width)                                     \
  X(uint32_t, max_framebuffer_height)                                    \
  X(uint32_t, max_framebuffer_layers)                                    \
  X(uint32_t, framebuffer_color_sample_counts)                           \
  X(uint32_t, framebuffer_depth_sample_counts)                           \
  X(uint32_t, framebuffer_stencil_sample_counts)                         \
  X(uint32_t, framebuffer_no_attachments_sample_counts)                  \
  X(uint32_t, max_color_attachments)                                     \
  X(uint32_t, sampled_image_color_sample_counts)                         \
  X(uint32_t, sampled_image_integer_sample_counts)                       \
  X(uint32_t, sampled_image_depth_sample_counts)                         \
  X(uint32_t, sampled_image_stencil_sample_counts)                       \
  X(uint32_t, storage_image_sample_counts)                               \
  X(uint32_t, max_sample_mask_words)                                     \
  X(bool, timestamp_compute_and_graphics)                                \
  X(float, timestamp_period)                                             \
  X(uint32_t, max_clip_distances)                                        \
  X(uint32_t, max_cull_distances)                                        \
  X(uint32_t, max_combined_clip_and_cull_distances)                      \
  X(uint32_t, discrete_queue_priorities)                                 \
  A(float, 2, point_size_range, PointSizeRange)                          \
  A(float, 2, line_width_range, LineWidthRange)                          \
  X(float, point_size_granularity)                                       \
  X(float, line_width_granularity)                                       \
  X(bool, strict_lines)                                                  \
  X(bool, standard_sample_locations)                                     \
  X(uint64_t, optimal_buffer_copy_offset_alignment)                      \
  X(uint64_t, optimal_buffer_copy_row_pitch_alignment)                   \
  X(uint64_t, non_coherent_atom_size)

// X takes one argument here, since the type is the same for all entries. With NV_GPU_VULKAN_BOOL,
// X(geometry_shader) becomes `bool geometry_shader = false;`. Adding, removing or moving an entry
// changes the struct and any other expansion of the list together. Every line but the last must
// end in a backslash, or the list is cut short there.
#define NV_GPU_VULKAN_FEATURES(X)                 \
  X(robust_buffer_access)                         \
  X(full_draw_index_uint32)                       \
  X(image_cube_array)                             \
  X(independent_blend)                            \
  X(geometry_shader)                              \
  X(tessellation_shader)                          \
  X(sample_rate_shading)                          \
  X(dual_src_blend)                               \
  X(logic_op)                                     \
  X(multi_draw_indirect)                          \
  X(draw_indirect_first_instance)                 \
  X(depth_clamp)                                  \
  X(depth_bias_clamp)                             \
  X(fill_mode_non_solid)                          \
  X(depth_bounds)                                 \
  X(wide_lines)                                   \
  X(large_points)                                 \
  X(alpha_to_one)                                 \
  X(multi_viewport)                               \
  X(sampler_anisotropy)                           \
  X(texture_compression_etc2)                     \
  X(texture_compression_astc_ldr)                 \
  X(texture_compression_bc)                       \
  X(occlusion_query_precise)                      \
  X(pipeline_statistics_query)                    \
  X(vertex_pipeline_stores_and_atomics)           \
  X(fragment_stores_and_atomics)                  \
  X(shader_tessellation_and_geometry_point_size)  \
  X(shader_image_gather_extended)                 \
  X(shader_storage_image_extended_formats)        \
  X(shader_storage_image_multisample)             \
  X(shader_storage_image_read_without_format)     \
  X(shader_storage_image_write_without_format)    \
  X(shader_uniform_buffer_array_dynamic_indexing) \
  X(shader_sampled_image_array_dynamic_indexing)  \
  X(shader_storage_buffer_array_dynamic_indexing) \
  X(shader_storage_image_array_dynamic_indexing)  \
  X(shader_clip_distance)                         \
  X(shader_cull_distance)                         \
  X(shader_float64)                               \
  X(shader_int64)                                 \
  X(shader_int16)                                 \
  X(shader_resource_residency)                    \
  X(shader_resource_min_lod)                      \
  X(sparse_binding)                               \
  X(sparse_residency_buffer)                      \
  X(sparse_residency_image2d)                     \
  X(sparse_residency_image3d)                     \
  X(sparse_residency2samples)                     \
  X(sparse_residency4samples)                     \
  X(sparse_residency8samples)                     \
  X(sparse_residency16samples)                    \
  X(sparse_residency_aliased)                     \
  X(variable_multisample_rate)                    \
  X(inherited_queries)

// These names begin with `residency`, as in Vulkan's own structure. They describe how the device
// lays out sparse blocks, unlike the `sparse_residency` entries in the feature list, which say
// what kinds of sparse resource it supports.
#define NV_GPU_VULKAN_SPARSE_PROPERTIES(X)        \
  X(residency_standard2d_block_shape)             \
  X(residency_standard2d_multisample_block_shape) \
  X(residency_standard3d_block_shape)             \
  X(residency_aligned_mip_size)                   \
  X(residency_non_resident_strict)

namespace gpu {

// Fill this member by member, not by copying bytes from VkPhysicalDeviceLimits: Vulkan's booleans
// are 32 bits wide and these are `bool`, so the offsets do not match. Sizes and alignments are
// uint64_t whether Vulkan declares them as VkDeviceSize or size_t, and sample count masks are
// plain uint32_t. Floats are compared with ==, so a NaN in any of them makes the object unequal
// even to its own copy.
struct VulkanPhysicalDeviceLimits {
// X(uint32_t, max_viewports) becomes `uint32_t max_viewports = 0;`. The same 0 converts to false
// for the bool entries and to 0.0f for the float ones, so one macro serves all scalar types.
#define NV_GPU_VULKAN_SCALAR(type, name) type name = 0;
// A(float, 2, point_size_range, PointSizeRange) becomes `std::array<float, 2> point_size_range =
// {};`, with both elements zero. The reader name is not used in this expansion, but the parameter
// must stay because the list passes four arguments.
#define NV_GPU_VULKAN_ARRAY(type, count, name, Name) std::array<type, count> name = {};
  // The two helper macros are passed by name and expanded here, so they must be defined before
  // this line and can be dropped right after it. Members are declared in list order, which is also
  // the order in which equality compares them.
  NV_GPU_VULKAN_LIMITS(NV_GPU_VULKAN_SCALAR, NV_GPU_VULKAN_ARRAY)
#undef NV_GPU_VULKAN_ARRAY
#undef NV_GPU_VULKAN_SCALAR

  friend bool operator==(const VulkanPhysicalDeviceLimits&,
                         const VulkanPhysicalDeviceLimits&) = default;
};

// Serves both of the following structs, so it must stay defined until the second has been
// expanded; it is then undefined to keep the name from reaching includers. The false default makes
// a member that was never filled read as unsupported.
#define NV_GPU_VULKAN_BOOL(name) bool name = false;

// An aggregate of independent flags. Positional initialization would follow the list order, so
// reordering the list would silently shift such values; assigning by name avoids that.
struct VulkanPhysicalDeviceSparseProperties {
  NV_GPU_VULKAN_SPARSE_PROPERTIES(NV_GPU_VULKAN_BOOL)

  friend bool operator==(const VulkanPhysicalDeviceSparseProperties&,
                         const VulkanPhysicalDeviceSparseProperties&) = default;
};

// Covers only the flags of Vulkan's base feature structure. Features that Vulkan reports through
// extension structures have no entry here and are kept beside this struct in
// VulkanInfo::PhysicalDevice.
struct VulkanPhysicalDeviceFeatures {
  NV_GPU_VULKAN_FEATURES(NV_GPU_VULKAN_BOOL)

  friend bool operator==(const VulkanPhysicalDeviceFeatures&,
                         const VulkanPhysicalDeviceFeatures&) = default;
};

#undef NV_GPU_VULKAN_BOOL

// Equality takes in the driver version, the cache UUID and the nested limits, so the same hardware
// under a different driver can compare unequal. To ask only whether two entries name the same
// model, compare vendor_id and device_id.
struct VulkanPhysicalDeviceProperties {
  friend bool operator==(const VulkanPhysicalDeviceProperties&,
                         const VulkanPhysicalDeviceProperties&) = default;

  // Packed as Vulkan packs versions, not a decimal number: 1.1.0 is (1 << 22) | (1 << 12) =
  // 4198400.
  uint32_t api_version = 0;
  // Vendors choose their own encoding for this number, so it cannot be unpacked reliably in the
  // way api_version can.
  uint32_t driver_version = 0;
  uint32_t vendor_id = 0;
  uint32_t device_id = 0;
  // Vulkan's physical device type, 0 to 4.
  int32_t device_type = 0;
  // An owned copy of the name, so it does not depend on the lifetime of the Vulkan structure it
  // was read from.
  std::string device_name;
  // Sixteen raw bytes, the size of a Vulkan UUID. They are not text: zero bytes can occur
  // anywhere, so handle them by length and not as a C string.
  std::array<uint8_t, 16> pipeline_cache_uuid = {};
  VulkanPhysicalDeviceLimits limits;
  VulkanPhysicalDeviceSparseProperties sparse_properties;
};

// Must be complete before VulkanQueueFamilyProperties, which holds one by value. The order width,
// height, depth matters to positional initialization.
struct VulkanExtent3D {
  friend bool operator==(const VulkanExtent3D&, const VulkanExtent3D&) = default;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 0;
};

struct VulkanQueueFamilyProperties {
  friend bool operator==(const VulkanQueueFamilyProperties&,
                         const VulkanQueueFamilyProperties&) = default;
  // A bit mask, since one family can support several kinds of work: graphics (1), compute (2) and
  // transfer (4) together give 7. Test single bits with & instead of comparing the whole value.
  uint32_t queue_flags = 0;
  uint32_t queue_count = 0;
  // The number of meaningful low bits in a timestamp written on this family; 0 means it supports
  // no timestamps.
  uint32_t timestamp_valid_bits = 0;
  // In Vulkan a granularity of (0, 0, 0) is a real answer, meaning that only whole mip levels can
  // be transferred. The default is therefore indistinguishable from that answer.
  VulkanExtent3D min_image_transfer_granularity;
};

// The Vulkan instance as the GPU process found it: versions, extensions and
// layers, and the physical devices with their properties, features and
// queue families.
struct VulkanInfo {
  // Used for instance and device extensions alike. Equality includes spec_version, so the same
  // name at another revision counts as different; search by name to find out whether an extension
  // is present.
  struct Extension {
    friend bool operator==(const Extension&, const Extension&) = default;
    std::string name;
    uint32_t spec_version = 0;
  };
  // Carries two versions with different meanings: the Vulkan version the layer was written
  // against, and the layer's own revision.
  struct Layer {
    friend bool operator==(const Layer&, const Layer&) = default;
    std::string name;
    uint32_t spec_version = 0;
    uint32_t implementation_version = 0;
    std::string description;
  };
  // Declares its special members and leaves their definitions to the source file. Because it
  // declares constructors it is not an aggregate: create it empty, then assign the members.
  // Declaring the copy operations alone would suppress the implicit moves, so a new special member
  // policy has to cover the whole set.
  struct PhysicalDevice {
    PhysicalDevice();
    PhysicalDevice(const PhysicalDevice&);
    // The noexcept matters to std::vector: when physical_devices grows, it moves its elements only
    // if moving cannot throw, and otherwise copies each device with its strings and lists. The
    // definition must repeat the specifier.
    PhysicalDevice(PhysicalDevice&&) noexcept;
    PhysicalDevice& operator=(const PhysicalDevice&);
    PhysicalDevice& operator=(PhysicalDevice&&) noexcept;
    ~PhysicalDevice();

    // Defaulted, so a member added below takes part in the comparison without further work,
    // provided its type has an == of its own.
    friend bool operator==(const PhysicalDevice&, const PhysicalDevice&) = default;

    VulkanPhysicalDeviceProperties properties;
    // Vectors compare element by element, so the same extensions in a different order make two
    // devices unequal.
    std::vector<Extension> extensions;
    VulkanPhysicalDeviceFeatures features;
    // This flag and the next are separate because VkPhysicalDeviceFeatures has no member for
    // either; filling `features` leaves both of them false.
    bool feature_sampler_ycbcr_conversion = false;
    bool feature_protected_memory = false;
    std::vector<VulkanQueueFamilyProperties> queue_families;
  };

  // Still applies the default member initializers below, so a new report has zero versions and
  // empty lists.
  VulkanInfo();
  VulkanInfo(const VulkanInfo&);
  // Takes over the buffers of the vectors without copying devices. The two version numbers are
  // merely copied, so a moved-from report can still show them and should be assigned anew before
  // it is reused.
  VulkanInfo(VulkanInfo&&) noexcept;
  VulkanInfo& operator=(const VulkanInfo&);
  VulkanInfo& operator=(VulkanInfo&&) noexcept;
  ~VulkanInfo();

  // A deep comparison that reaches into each device's limits and extension lists. A report that
  // was never filled equals any other unfilled one.
  friend bool operator==(const VulkanInfo&, const VulkanInfo&) = default;

  uint32_t api_version = 0;
  // Stored apart from api_version, and nothing in this struct ties the two together or keeps one
  // within the other.
  uint32_t used_api_version = 0;
  std::vector<Extension> instance_extensions;
  // Names only, without the revision that instance_extensions records. The struct does not enforce
  // that each name also appears in that list.
  std::vector<std::string> enabled_instance_extensions;
  std::vector<Layer> instance_layers;
  // Empty when no device was recorded, so check before taking the first element. Copying a report
  // copies all the devices.
  std::vector<PhysicalDevice> physical_devices;
};

}  // namespace gpu

#endif  // GPU_VULKAN_INFO_H_
