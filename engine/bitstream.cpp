#include "bitstream.h"

#include <stdio.h>
#include <string.h>

#include "bit_reader.h"

namespace {

// The bytes of a frame read, in which start codes are looked for.
struct Bytes {
  const uint8_t* At;
  size_t Size;
};

// The offset of the first byte after the next start code prefix at or
// after `from`, or Size where there is none.
size_t NextStartCode(const Bytes& b, size_t from) {
  for (size_t i = from; i + 3 <= b.Size; i++) {
    if (b.At[i] == 0 && b.At[i + 1] == 0 && b.At[i + 2] == 1) return i + 3;
  }
  return b.Size;
}

// Where the unit after a start code ends: at the zeros of the next start
// code, or at the end of the bytes.
size_t UnitEnd(const Bytes& b, size_t from) {
  size_t next = NextStartCode(b, from);
  if (next == b.Size) return b.Size;
  size_t end = next - 3;
  while (end > from && b.At[end - 1] == 0) end--;
  return end;
}

// A text a stream states: its printable ASCII, up to the first other byte,
// cut to what `text` holds.
void CopyText(const uint8_t* from, size_t size, char* text, size_t room) {
  size_t n = 0;
  while (n < size && n + 1 < room && from[n] >= 0x20 && from[n] < 0x7F) {
    text[n] = (char)from[n];
    n++;
  }
  text[n] = '\0';
}

bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// --- MPEG-4 Part 2 (ISO/IEC 14496-2) -------------------------------------

// Start code values after the prefix.
const uint8_t VisualObjectSequenceStartCode = 0xB0;
const uint8_t UserDataStartCode = 0xB2;
const uint8_t VisualObjectStartCode = 0xB5;
const uint8_t VopStartCode = 0xB6;
bool IsVideoObjectStartCode(uint8_t v) { return v <= 0x1F; }
bool IsVideoObjectLayerStartCode(uint8_t v) { return v >= 0x20 && v <= 0x2F; }

// profile_and_level_indication (Annex G): the profiles' names by the high
// four bits, for those whose levels the low four bits number.
struct ProfileRow {
  uint8_t High;
  const char* Name;
};
const ProfileRow Part2Profiles[] = {
    {0x0, "Simple"},        {0x1, "Simple Scalable"},
    {0x2, "Core"},          {0x3, "Main"},
    {0x4, "N-bit"},         {0x9, "Advanced Real Time Simple"},
    {0xA, "Core Scalable"}, {0xB, "Advanced Coding Efficiency"},
    {0xC, "Advanced Core"}, {0xF, "Advanced Simple"},
};

void NamePart2Profile(uint8_t indication, char* text, size_t room) {
  // Those whose level is not its low four bits.
  if (indication == 0x04) {
    snprintf(text, room, "Simple@L4a");
    return;
  }
  if (indication == 0x08) {
    snprintf(text, room, "Simple@L0");
    return;
  }
  if (indication == 0xF7) {
    snprintf(text, room, "Advanced Simple@L3b");
    return;
  }
  if (indication >= 0xF8 && indication <= 0xFD) {
    snprintf(text, room, "Fine Granularity Scalable@L%d", indication - 0xF8);
    return;
  }
  for (const ProfileRow& row : Part2Profiles) {
    if (row.High == indication >> 4 && (indication & 0xF) <= 6) {
      snprintf(text, room, "%s@L%d", row.Name, indication & 0xF);
      return;
    }
  }
  snprintf(text, room, "profile 0x%02X", indication);
}

// video_object_type_indication (Table 6-10), for a layer whose sequence
// header gives no profile.
const char* ObjectTypeName(uint32_t type) {
  switch (type) {
    case 0x01: return "Simple";
    case 0x02: return "Simple Scalable";
    case 0x03: return "Core";
    case 0x04: return "Main";
    case 0x05: return "N-bit";
    case 0x0A: return "Advanced Real Time Simple";
    case 0x0C: return "Advanced Coding Efficiency";
    case 0x11: return "Advanced Simple";
    case 0x12: return "Fine Granularity Scalable";
  }
  return "";
}

// The layer's traits a player may refuse, from VideoObjectLayer() in the
// order of its syntax table (6.2.3), up to quarter_sample. `verid` is
// visual_object_verid, which the layer's own identifier overrides.
// Answers whether the syntax held: every marker bit set, a time
// resolution, and every field within the bytes.
bool ReadVideoObjectLayer(const uint8_t* data, size_t size, uint32_t verid, BitstreamFacts* facts,
                          uint32_t* objectType) {
  const uint32_t Rectangular = 0, BinaryOnly = 2, Grayscale = 3;
  const uint32_t ExtendedPar = 0xF, StaticSprite = 1, GmcSprite = 2;
  BitReader bits(data, size);
  bool markers = true;
  auto marker_bit = [&] { markers = bits.ReadFlag() && markers; };

  bits.Read(1);  // random_accessible_vol
  uint32_t video_object_type_indication = bits.Read(8);
  if (bits.ReadFlag()) {   // is_object_layer_identifier
    verid = bits.Read(4);  // video_object_layer_verid
    bits.Read(3);          // video_object_layer_priority
  }
  uint32_t aspect_ratio_info = bits.Read(4);
  if (aspect_ratio_info == ExtendedPar) bits.Skip(16);  // par_width, par_height
  if (bits.ReadFlag()) {                                // vol_control_parameters
    bits.Read(2);                                       // chroma_format
    bits.Read(1);                                       // low_delay
    if (bits.ReadFlag()) {                              // vbv_parameters
      bits.Read(15);                                    // first_half_bit_rate
      marker_bit();
      bits.Read(15);  // latter_half_bit_rate
      marker_bit();
      bits.Read(15);  // first_half_vbv_buffer_size
      marker_bit();
      bits.Read(3);   // latter_half_vbv_buffer_size
      bits.Read(11);  // first_half_vbv_occupancy
      marker_bit();
      bits.Read(15);  // latter_half_vbv_occupancy
      marker_bit();
    }
  }
  uint32_t video_object_layer_shape = bits.Read(2);
  if (video_object_layer_shape == Grayscale && verid != 1)
    bits.Read(4);  // video_object_layer_shape_extension
  marker_bit();
  uint32_t vop_time_increment_resolution = bits.Read(16);
  marker_bit();
  if (bits.ReadFlag()) {  // fixed_vop_rate
    int length = 1;
    while (length < 16 && (vop_time_increment_resolution - 1) >> length) length++;
    bits.Read(length);  // fixed_vop_time_increment
  }
  bool interlaced = false, quarter_sample = false;
  uint32_t sprite_enable = 0, video_object_layer_width = 0, video_object_layer_height = 0;
  if (video_object_layer_shape != BinaryOnly) {
    if (video_object_layer_shape == Rectangular) {
      marker_bit();
      video_object_layer_width = bits.Read(13);
      marker_bit();
      video_object_layer_height = bits.Read(13);
      marker_bit();
    }
    interlaced = bits.ReadFlag();
    bits.Read(1);  // obmc_disable
    sprite_enable = bits.Read(verid == 1 ? 1 : 2);
    if (sprite_enable == StaticSprite || sprite_enable == GmcSprite) {
      if (sprite_enable != GmcSprite) {
        for (int i = 0; i < 4;
             i++) {  // sprite_width, sprite_height, sprite_left_coordinate, sprite_top_coordinate
          bits.Read(13);
          marker_bit();
        }
      }
      bits.Read(6);                                  // no_of_sprite_warping_points
      bits.Read(2);                                  // sprite_warping_accuracy
      bits.Read(1);                                  // sprite_brightness_change
      if (sprite_enable != GmcSprite) bits.Read(1);  // low_latency_sprite_enable
    }
    if (verid != 1 && video_object_layer_shape != Rectangular) bits.Read(1);  // sadct_disable
    if (bits.ReadFlag()) {                                                    // not_8_bit
      bits.Read(4);                                                           // quant_precision
      bits.Read(4);                                                           // bits_per_pixel
    }
    if (video_object_layer_shape == Grayscale)
      bits.Read(3);         // no_gray_quant_update, composition_method, linear_composition
    if (bits.ReadFlag()) {  // quant_type
      // load_intra_quant_mat, load_nonintra_quant_mat: up to 64 values
      // each, a zero ending the list early.
      for (int matrix = 0; matrix < 2; matrix++) {
        if (!bits.ReadFlag()) continue;
        for (int i = 0; i < 64; i++) {
          if (bits.Read(8) == 0) break;
        }
      }
      if (video_object_layer_shape == Grayscale) return false;  // their matrices: not met in AVI files
    }
    if (verid != 1) quarter_sample = bits.ReadFlag();
  }
  if (!bits.Whole() || !markers || vop_time_increment_resolution == 0) return false;
  facts->Interlaced = interlaced ? Present : Absent;
  facts->Qpel = quarter_sample ? Present : Absent;
  facts->Gmc = sprite_enable == GmcSprite ? Present : Absent;
  facts->Width = video_object_layer_width;
  facts->Height = video_object_layer_height;
  *objectType = video_object_type_indication;
  return true;
}

// The headers of an MPEG-4 Part 2 frame, from its first start code to its
// first VOP. Answers whether the frame is certainly of that family: it
// starts with a start code only it has, or with a layer (after its object)
// whose syntax holds.
bool ReadPart2(const Bytes& b, size_t first, BitstreamFacts* facts) {
  uint8_t v = b.At[first];
  size_t next = NextStartCode(b, first + 1);
  bool objectThenLayer = IsVideoObjectStartCode(v) && next == first + 4 && next < b.Size &&
                         IsVideoObjectLayerStartCode(b.At[next]);
  bool part2Only = v == VisualObjectSequenceStartCode || v == UserDataStartCode ||
                   v == VisualObjectStartCode || v == VopStartCode || v == 0xB3;  // group_of_vop
  if (!part2Only && !objectThenLayer && !IsVideoObjectLayerStartCode(v)) return false;

  BitstreamFacts found;
  uint32_t verid = 1, objectType = 0;
  bool layerRead = false, sequenceProfile = false, xvid = false, vopReached = false, packed = false;
  for (size_t at = first; at < b.Size; at = NextStartCode(b, at + 1)) {
    uint8_t code = b.At[at];
    const uint8_t* data = b.At + at + 1;
    size_t size = UnitEnd(b, at + 1) - (at + 1);
    if (code == VopStartCode) {
      vopReached = true;
      break;
    }
    if (code == VisualObjectSequenceStartCode && size >= 1) {
      NamePart2Profile(data[0], found.Profile, sizeof found.Profile);
      sequenceProfile = true;
    } else if (code == VisualObjectStartCode) {
      BitReader bits(data, size);
      if (bits.ReadFlag()) verid = bits.Read(4);  // is_visual_object_identifier, visual_object_verid
    } else if (IsVideoObjectLayerStartCode(code) && !layerRead) {
      layerRead = ReadVideoObjectLayer(data, size, verid, &found, &objectType);
      // A layer first, whose syntax does not hold, is no proof.
      if (!layerRead && at == first) return false;
    } else if (code == UserDataStartCode) {
      // User data that runs to the end of the bytes read may go on past
      // them: "DivX503b1393p" cut to "DivX5" names no writer, nor says
      // whether it is packed. A first frame's user data is followed by its
      // VOP's start code.
      if (NextStartCode(b, at + 1) == b.Size) continue;
      char text[sizeof found.Writer];
      CopyText(data, size, text, sizeof text);
      // Xvid writes DivX's string too, for DivX's decoders: its own names it.
      if (StartsWith(text, "DivX") && text[strlen(text) - 1] == 'p') packed = true;
      if (text[0] && (!found.Writer[0] || (StartsWith(text, "XviD") && !xvid))) {
        memcpy(found.Writer, text, sizeof text);
        xvid = StartsWith(text, "XviD");
      }
    }
  }
  // Packed is said by DivX's user data alone, which comes before the first
  // VOP: once that is reached, its absence says the stream is not.
  found.Packed = packed ? Present : vopReached ? Absent : NotRead;
  if (!sequenceProfile && layerRead && ObjectTypeName(objectType)[0])
    snprintf(found.Profile, sizeof found.Profile, "%s", ObjectTypeName(objectType));
  found.Kind = Part2Frame;
  *facts = found;
  return true;
}

// --- H.264 (ITU-T H.264, Annex B) ----------------------------------------

enum NalUnitType { NonIdrSlice = 1, IdrSlice = 5, Sei = 6, Sps = 7, Pps = 8, AccessUnitDelimiter = 9 };

// Whether a NAL unit header (forbidden_zero_bit clear) could begin an
// access unit: a type that starts one, and a nal_ref_idc that type allows.
bool BeginsAccessUnit(uint8_t header) {
  int nal_ref_idc = header >> 5 & 3, nal_unit_type = header & 0x1F;
  switch (nal_unit_type) {
    case NonIdrSlice: return true;
    case IdrSlice:
    case Sps:
    case Pps: return nal_ref_idc != 0;
    case Sei:
    case AccessUnitDelimiter: return nal_ref_idc == 0;
  }
  return false;
}

// The unit's payload with its emulation prevention bytes (the 03 of
// 00 00 03) taken out: the RBSP, as far as `room` holds.
size_t Rbsp(const uint8_t* nal, size_t size, uint8_t* out, size_t room) {
  size_t n = 0, zeros = 0;
  for (size_t i = 0; i < size && n < room; i++) {
    if (zeros >= 2 && nal[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = nal[i] == 0 ? zeros + 1 : 0;
    out[n++] = nal[i];
  }
  return n;
}

const char* H264ProfileName(uint32_t profile_idc, bool constraint_set1) {
  switch (profile_idc) {
    case 66: return constraint_set1 ? "Constrained Baseline" : "Baseline";
    case 77: return "Main";
    case 88: return "Extended";
    case 100: return "High";
    case 110: return "High 10";
    case 122: return "High 4:2:2";
    case 244: return "High 4:4:4 Predictive";
    case 44: return "CAVLC 4:4:4 Intra";
    case 83: return "Scalable Baseline";
    case 86: return "Scalable High";
    case 118: return "Multiview High";
    case 128: return "Stereo High";
  }
  return nullptr;
}

bool IsLevel(uint32_t level_idc) {
  static const uint8_t Levels[] = {9,  10, 11, 12, 13, 20, 21, 22, 30, 31,
                                   32, 40, 41, 42, 50, 51, 52, 60, 61, 62};
  for (uint8_t level : Levels) {
    if (level == level_idc) return true;
  }
  return false;
}

// The profiles whose SPS gives the chroma format, bit depths and scaling
// matrices (7.3.2.1.1).
bool HasChromaFormat(uint32_t profile_idc) {
  static const uint8_t Profiles[] = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
  for (uint8_t p : Profiles) {
    if (p == profile_idc) return true;
  }
  return false;
}

// scaling_list(): its delta_scale values, which say no more here. Answers
// whether each is one H.264 allows (-128 to 127): a stream's bytes may give
// any, up to a 32-bit number's ends.
bool SkipScalingList(BitReader* bits, int size) {
  int32_t lastScale = 8, nextScale = 8;
  for (int j = 0; j < size && nextScale != 0; j++) {
    int32_t delta_scale = bits->ReadSignedExpGolomb();
    if (delta_scale < -128 || delta_scale > 127) return false;
    nextScale = (lastScale + delta_scale + 256) % 256;
    lastScale = nextScale == 0 ? lastScale : nextScale;
  }
  return true;
}

// The rest of seq_parameter_set_data() after seq_parameter_set_id, in the
// order of its syntax table, as far as the frame cropping: whether frames
// may be coded as fields (interlaced) and the picture's size. Answers
// whether every field was within the bytes.
bool ReadSpsPicture(BitReader& bits, uint32_t profile_idc, BitstreamFacts* facts) {
  uint32_t chroma_format_idc = 1;  // 4:2:0 where the profile does not say
  if (HasChromaFormat(profile_idc)) {
    chroma_format_idc = bits.ReadExpGolomb();
    if (chroma_format_idc == 3) bits.Read(1);  // separate_colour_plane_flag
    bits.ReadExpGolomb();                      // bit_depth_luma_minus8
    bits.ReadExpGolomb();                      // bit_depth_chroma_minus8
    bits.Read(1);                              // qpprime_y_zero_transform_bypass_flag
    if (bits.ReadFlag()) {                     // seq_scaling_matrix_present_flag
      for (int i = 0; i < (chroma_format_idc != 3 ? 8 : 12); i++) {
        bool present = bits.ReadFlag();  // seq_scaling_list_present_flag
        if (present && !SkipScalingList(&bits, i < 6 ? 16 : 64)) return false;
      }
    }
  }
  bits.ReadExpGolomb();  // log2_max_frame_num_minus4
  uint32_t pic_order_cnt_type = bits.ReadExpGolomb();
  if (pic_order_cnt_type == 0) {
    bits.ReadExpGolomb();  // log2_max_pic_order_cnt_lsb_minus4
  } else if (pic_order_cnt_type == 1) {
    bits.Read(1);                // delta_pic_order_always_zero_flag
    bits.ReadSignedExpGolomb();  // offset_for_non_ref_pic
    bits.ReadSignedExpGolomb();  // offset_for_top_to_bottom_field
    uint32_t num_ref_frames_in_pic_order_cnt_cycle = bits.ReadExpGolomb();
    if (num_ref_frames_in_pic_order_cnt_cycle > 255) return false;
    for (uint32_t i = 0; i < num_ref_frames_in_pic_order_cnt_cycle; i++) bits.ReadSignedExpGolomb();
  }
  bits.ReadExpGolomb();  // max_num_ref_frames
  bits.Read(1);          // gaps_in_frame_num_value_allowed_flag
  uint32_t pic_width_in_mbs_minus1 = bits.ReadExpGolomb();
  uint32_t pic_height_in_map_units_minus1 = bits.ReadExpGolomb();
  bool frame_mbs_only_flag = bits.ReadFlag();
  if (!frame_mbs_only_flag) bits.Read(1);  // mb_adaptive_frame_field_flag
  bits.Read(1);                            // direct_8x8_inference_flag
  uint32_t crop[4] = {};                   // frame_crop_left, right, top and bottom_offset
  if (bits.ReadFlag()) {                   // frame_cropping_flag
    for (uint32_t& offset : crop) offset = bits.ReadExpGolomb();
  }
  if (!bits.Whole()) return false;
  facts->Interlaced = frame_mbs_only_flag ? Absent : Present;
  // In 64 bits, so that no field's value can overflow it (7.4.2.1.1).
  uint64_t fieldRows = frame_mbs_only_flag ? 1 : 2;
  uint64_t cropX = chroma_format_idc == 0 || chroma_format_idc == 3 ? 1 : 2;
  uint64_t cropY = (chroma_format_idc == 1 ? 2 : 1) * fieldRows;
  uint64_t width = ((uint64_t)pic_width_in_mbs_minus1 + 1) * 16,
           height = ((uint64_t)pic_height_in_map_units_minus1 + 1) * 16 * fieldRows;
  uint64_t cropWidth = cropX * ((uint64_t)crop[0] + crop[1]),
           cropHeight = cropY * ((uint64_t)crop[2] + crop[3]);
  if (cropWidth < width && cropHeight < height && width - cropWidth <= UINT16_MAX &&
      height - cropHeight <= UINT16_MAX) {
    facts->Width = (uint32_t)(width - cropWidth);
    facts->Height = (uint32_t)(height - cropHeight);
  }
  return true;
}

// seq_parameter_set_data(): its profile and level, and where the rest is
// within the bytes, the picture's interlacing and size. Answers whether
// the profile and level are ones H.264 has.
bool ReadSps(const uint8_t* rbsp, size_t size, BitstreamFacts* facts) {
  BitReader bits(rbsp, size);
  uint32_t profile_idc = bits.Read(8);
  bits.Read(1);  // constraint_set0_flag
  bool constraint_set1 = bits.ReadFlag();
  bits.Read(1);  // constraint_set2_flag
  bool constraint_set3 = bits.ReadFlag();
  bits.Read(4);  // constraint_set4_flag, constraint_set5_flag, reserved_zero_2bits
  uint32_t level_idc = bits.Read(8);
  uint32_t seq_parameter_set_id = bits.ReadExpGolomb();
  const char* name = H264ProfileName(profile_idc, constraint_set1);
  if (!bits.Whole() || !name || !IsLevel(level_idc) || seq_parameter_set_id > 31) return false;
  // Level 1b: 11 with constraint_set3_flag in the profiles below High.
  bool level1b = level_idc == 9 || (level_idc == 11 && constraint_set3 && profile_idc <= 88);
  if (level1b) {
    snprintf(facts->Profile, sizeof facts->Profile, "%s@L1b", name);
  } else if (level_idc % 10) {
    snprintf(facts->Profile, sizeof facts->Profile, "%s@L%u.%u", name, level_idc / 10, level_idc % 10);
  } else {
    snprintf(facts->Profile, sizeof facts->Profile, "%s@L%u", name, level_idc / 10);
  }
  ReadSpsPicture(bits, profile_idc, facts);
  return true;
}

// sei_rbsp(): x264 names itself in a user_data_unregistered message, after
// the 16 bytes of its UUID.
void ReadSei(const uint8_t* rbsp, size_t size, BitstreamFacts* facts) {
  const uint32_t UserDataUnregistered = 5;
  size_t at = 0;
  while (at < size && rbsp[at] != 0x80) {  // rbsp_trailing_bits
    uint32_t payloadType = 0, payloadSize = 0;
    while (at < size && rbsp[at] == 0xFF) payloadType += rbsp[at++];
    if (at >= size) return;
    payloadType += rbsp[at++];
    while (at < size && rbsp[at] == 0xFF) payloadSize += rbsp[at++];
    if (at >= size) return;
    payloadSize += rbsp[at++];
    if (payloadType == UserDataUnregistered && payloadSize > 16 && at + 16 < size) {
      char text[sizeof facts->Writer];
      CopyText(rbsp + at + 16, size - at - 16 < payloadSize - 16 ? size - at - 16 : payloadSize - 16, text,
               sizeof text);
      if (StartsWith(text, "x264")) {
        // "x264 - core 164 r3095 baee400 - H.264/MPEG-4 AVC codec - ...":
        // the name and version only.
        if (char* rest = strstr(text, " - H.264")) *rest = '\0';
        memcpy(facts->Writer, text, sizeof text);
      }
    }
    at += payloadSize;
  }
}

// The NAL units of an H.264 frame up to its first slice. Answers whether
// the frame is certainly H.264: its first unit could begin an access unit
// and a sequence parameter set, where one is within the bytes, holds.
bool ReadH264(const Bytes& b, size_t first, BitstreamFacts* facts) {
  BitstreamFacts found;
  uint8_t rbsp[FrameBytesRead];
  for (size_t at = first; at < b.Size; at = NextStartCode(b, at + 1)) {
    uint8_t header = b.At[at];
    bool forbidden_zero_bit = header & 0x80;
    if (forbidden_zero_bit || (at == first && !BeginsAccessUnit(header))) return false;
    int type = header & 0x1F;
    if (type == NonIdrSlice || type == IdrSlice) break;
    size_t end = UnitEnd(b, at + 1);
    size_t size = Rbsp(b.At + at + 1, end - (at + 1), rbsp, sizeof rbsp);
    if (type == Sps && !ReadSps(rbsp, size, &found)) return false;
    if (type == Sei) ReadSei(rbsp, size, &found);
  }
  found.Kind = H264Frame;
  *facts = found;
  return true;
}

// --- The old MS-MPEG4 families --------------------------------------------

// An MS-MPEG4 V2 or V3 intra picture's header, which such a stream's first
// frame is: picture type I (00), a quantiser from 1 to 31, and a slice code
// of 0x17 or more (the rows per slice follow from it), with no start code.
bool IsOldIntraPicture(const Bytes& b) {
  BitReader bits(b.At, b.Size);
  uint32_t pictureType = bits.Read(2), quantiser = bits.Read(5), sliceCode = bits.Read(5);
  return bits.Whole() && pictureType == 0 && quantiser != 0 && sliceCode >= 0x17;
}

}  // namespace

void ReadBitstream(const uint8_t* frame, size_t size, BitstreamFacts* facts) {
  *facts = BitstreamFacts();
  Bytes b = {frame, size < FrameBytesRead ? size : FrameBytesRead};
  // A start code at the very start (after zero bytes: H.264's four-byte
  // prefix), or none: what a frame holds before it is no stream's.
  size_t zeros = 0;
  while (zeros < b.Size && b.At[zeros] == 0) zeros++;
  bool startCode = zeros >= 2 && zeros < b.Size && b.At[zeros] == 1;
  if (!startCode) {
    if (IsOldIntraPicture(b)) facts->Kind = OldMsMpeg4Frame;
    return;
  }
  size_t first = zeros + 1;
  if (first >= b.Size) return;
  if (ReadPart2(b, first, facts) || ReadH264(b, first, facts)) return;
  // MS-MPEG4 V1 begins its pictures with 00 00 01 00, which in MPEG-4 Part 2
  // is a video object's, and must be followed by a layer's start code.
  if (b.At[first] == 0x00 && NextStartCode(b, first + 1) != first + 4) facts->Kind = OldMsMpeg4Frame;
}

CodecFamily FamilyOfKind(FrameKind kind) {
  switch (kind) {
    case Part2Frame: return Mpeg4Part2Family;
    case H264Frame: return H264Family;
    case NoFrameKind:
    case OldMsMpeg4Frame: break;
  }
  return NoFamily;
}
