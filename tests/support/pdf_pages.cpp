#include "support/pdf_pages.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <regex>

namespace tessaro::testing {

namespace {

// The text of object number, from its "N 0 obj" line to its "endobj"; empty when it is missing.
std::string ObjectText(const std::string& file, int number) {
  const std::string header = std::to_string(number) + " 0 obj";
  std::size_t at = file.rfind("\n" + header);
  if (at == std::string::npos) return {};
  at += 1 + header.size();
  const std::size_t end = file.find("endobj", at);
  return end == std::string::npos ? std::string() : file.substr(at, end - at);
}

// The object's dictionary: the part before its stream's data, if it has one.
std::string DictionaryOf(const std::string& object) {
  return object.substr(0, object.find("stream"));
}

// The object number key refers to in dictionary ("/Key N 0 R").
std::optional<int> ReferenceAfter(const std::string& dictionary, const std::string& key) {
  std::smatch found;
  if (!std::regex_search(dictionary, found, std::regex("/" + key + R"(\s+(\d+)\s+0\s+R)"))) {
    return std::nullopt;
  }
  return std::stoi(found[1].str());
}

std::vector<int> ReferencesIn(const std::string& text) {
  std::vector<int> numbers;
  const std::regex reference(R"((\d+)\s+0\s+R)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), reference);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stoi((*it)[1].str()));
  }
  return numbers;
}

// The data of the object's stream, inflated when it is Flate-encoded.
std::optional<std::string> StreamData(const std::string& object) {
  std::smatch length;
  const std::string dictionary = DictionaryOf(object);
  if (!std::regex_search(dictionary, length, std::regex(R"(/Length\s+(\d+))"))) return std::nullopt;
  std::size_t start = object.find("stream");
  if (start == std::string::npos) return std::nullopt;
  start += 6;
  if (object.compare(start, 2, "\r\n") == 0) {
    start += 2;
  } else if (object[start] == '\n') {
    ++start;
  }
  const std::string raw = object.substr(start, std::stoul(length[1].str()));
  if (dictionary.find("/FlateDecode") == std::string::npos) return raw;
  z_stream zip{};
  if (inflateInit(&zip) != Z_OK) return std::nullopt;
  zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  zip.avail_in = static_cast<uInt>(raw.size());
  std::string inflated;
  char buffer[1 << 14];
  int status = Z_OK;
  while (status == Z_OK) {
    zip.next_out = reinterpret_cast<Bytef*>(buffer);
    zip.avail_out = sizeof buffer;
    status = inflate(&zip, Z_NO_FLUSH);
    inflated.append(buffer, sizeof buffer - zip.avail_out);
  }
  inflateEnd(&zip);
  if (status != Z_STREAM_END) return std::nullopt;
  return inflated;
}

struct PdfFontInfo {
  std::string name;
  bool embedded = false;
};

// An affine transform [a b c d e f] of PDF: (x, y) goes to (a x + c y + e, b x + d y + f).
struct Transform {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  PdfPoint apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
  // This transform applied after first.
  Transform after(const Transform& first) const {
    return {first.a * a + first.b * c,     first.a * b + first.b * d,
            first.c * a + first.d * c,     first.c * b + first.d * d,
            first.e * a + first.f * c + e, first.e * b + first.f * d + f};
  }
};

// A content stream's operands and operators, as far as text, rectangles and paths need them.
class ContentReader {
 public:
  ContentReader(const std::string& content, const std::map<std::string, PdfFontInfo>& fonts)
      : content_(content), fonts_(fonts) {}

  void read(PdfPage& page) {
    while (skipSpace()) {
      const char c = content_[at_];
      if (c == '(') {
        operands_.push_back({true, literalString()});
      } else if (c == '/') {
        ++at_;
        operands_.push_back({false, "/" + word()});
      } else if (c == '[' || c == ']') {
        ++at_;  // arrays hold only what TJ shows; their strings stay on the stack
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
        operands_.push_back({false, word()});
      } else {
        apply(word());
        operands_.clear();
      }
    }
    page.texts = std::move(runs_);
    page.rectangles = std::move(rectangles_);
    page.points = std::move(points_);
    page.strokedSegments = std::move(segments_);
  }

 private:
  struct Operand {
    bool isString = false;
    std::string text;
  };

  bool skipSpace() {
    while (at_ < content_.size() && std::isspace(static_cast<unsigned char>(content_[at_]))) ++at_;
    return at_ < content_.size();
  }

  std::string word() {
    const std::size_t start = at_;
    while (at_ < content_.size() && !std::isspace(static_cast<unsigned char>(content_[at_])) &&
           std::string_view("()[]/<>").find(content_[at_]) == std::string_view::npos) {
      ++at_;
    }
    if (at_ == start) ++at_;  // a delimiter this reader does not know stands for itself
    return content_.substr(start, at_ - start);
  }

  // A string in parentheses, balanced ones inside it included, its escapes resolved.
  std::string literalString() {
    std::string text;
    int depth = 0;
    for (++at_; at_ < content_.size(); ++at_) {
      char c = content_[at_];
      if (c == '\\' && at_ + 1 < content_.size()) {
        c = content_[++at_];
        const std::string_view escapes = "nrtbf";
        const std::size_t escape = escapes.find(c);
        if (escape != std::string_view::npos) {
          text += "\n\r\t\b\f"[escape];
        } else if (c >= '0' && c <= '7') {
          int code = 0;
          for (int digits = 0;
               digits < 3 && at_ < content_.size() && content_[at_] >= '0' && content_[at_] <= '7';
               ++digits) {
            code = code * 8 + (content_[at_++] - '0');
          }
          --at_;
          text += static_cast<char>(code);
        } else if (c != '\n') {
          text += c;
        }
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')' && depth-- == 0) break;
      text += c;
    }
    ++at_;
    return text;
  }

  // The last count operands as numbers.
  std::vector<double> numbers(std::size_t count) const {
    std::vector<double> values;
    for (std::size_t k = operands_.size() - count; k < operands_.size(); ++k) {
      values.push_back(std::stod(operands_[k].text));
    }
    return values;
  }

  // Paints the rectangles of the current path, which then ends.
  void paint(bool filled, bool stroked) {
    if (clipping_) clipTo(pathPoints_);
    clipping_ = false;
    if (filled || stroked) {
      // What lies outside the clip is not painted: the points are taken to its edge.
      for (PdfPoint& point : pathPoints_) {
        point.x = std::clamp(point.x, clip_.left, clip_.right);
        point.y = std::clamp(point.y, clip_.bottom, clip_.top);
      }
      points_.insert(points_.end(), pathPoints_.begin(), pathPoints_.end());
      if (stroked) segments_.insert(segments_.end(), pathSegments_.begin(), pathSegments_.end());
    }
    pathPoints_.clear();
    pathSegments_.clear();
    for (PdfRectangle& rectangle : path_) {
      rectangle.filled = filled;
      rectangle.stroked = stroked;
      if (filled) {
        rectangle.red = fill_[0];
        rectangle.green = fill_[1];
        rectangle.blue = fill_[2];
      }
      if (filled || stroked) rectangles_.push_back(rectangle);
    }
    path_.clear();
  }

  // The clip becomes its intersection with the box around points.
  void clipTo(const std::vector<PdfPoint>& points) {
    if (points.empty()) return;
    PdfBox box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const PdfPoint& point : points) {
      box.left = std::min(box.left, point.x);
      box.right = std::max(box.right, point.x);
      box.bottom = std::min(box.bottom, point.y);
      box.top = std::max(box.top, point.y);
    }
    clip_ = {std::max(clip_.left, box.left), std::max(clip_.bottom, box.bottom),
             std::min(clip_.right, box.right), std::min(clip_.top, box.top)};
  }

  void apply(const std::string& op) {
    static const std::map<std::string, std::pair<bool, bool>> kPainting = {
        {"f", {true, false}}, {"F", {true, false}}, {"f*", {true, false}}, {"S", {false, true}},
        {"s", {false, true}}, {"B", {true, true}},  {"B*", {true, true}},  {"b", {true, true}},
        {"b*", {true, true}}, {"n", {false, false}}};
    if (const auto painting = kPainting.find(op); painting != kPainting.end()) {
      paint(painting->second.first, painting->second.second);
    } else if (op == "re" && operands_.size() >= 4) {
      const std::vector<double> v = numbers(4);
      PdfRectangle rectangle;
      rectangle.x = v[0];
      rectangle.y = v[1];
      rectangle.width = v[2];
      rectangle.height = v[3];
      path_.push_back(rectangle);
      for (const auto& [x, y] :
           {std::pair{v[0], v[1]}, std::pair{v[0] + v[2], v[1]}, std::pair{v[0], v[1] + v[3]},
            std::pair{v[0] + v[2], v[1] + v[3]}}) {
        pathPoints_.push_back(ctm_.apply(x, y));
      }
    } else if ((op == "m" || op == "l") && operands_.size() >= 2) {
      const std::vector<double> v = numbers(2);
      const PdfPoint point = ctm_.apply(v[0], v[1]);
      if (op == "l" && !pathPoints_.empty()) pathSegments_.push_back({current_, point, lineWidth_});
      current_ = point;
      pathPoints_.push_back(point);
    } else if (op == "c" && operands_.size() >= 6) {
      const std::vector<double> v = numbers(6);
      for (std::size_t k = 0; k < 6; k += 2) pathPoints_.push_back(ctm_.apply(v[k], v[k + 1]));
      current_ = pathPoints_.back();
    } else if (op == "w" && !operands_.empty()) {
      lineWidth_ = numbers(1)[0];
    } else if (op == "cm" && operands_.size() >= 6) {
      const std::vector<double> v = numbers(6);
      ctm_ = ctm_.after(Transform{v[0], v[1], v[2], v[3], v[4], v[5]});
    } else if (op == "Do") {
      // A picture fills the unit square of the current transform.
      for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{1.0, 1.0}}) {
        points_.push_back(ctm_.apply(x, y));
      }
    } else if (op == "BT") {
      lineStart_ = Transform{};
    } else if (op == "Td" && operands_.size() >= 2) {
      const std::vector<double> v = numbers(2);
      // The step is in the line's own space: it moves before the line matrix applies.
      lineStart_ = lineStart_.after(Transform{1, 0, 0, 1, v[0], v[1]});
    } else if (op == "Tm" && operands_.size() >= 6) {
      const std::vector<double> v = numbers(6);
      lineStart_ = Transform{v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (op == "rg" && operands_.size() >= 3) {
      const std::vector<double> v = numbers(3);
      fill_ = {v[0], v[1], v[2]};
    } else if (op == "W" || op == "W*") {
      clipping_ = true;
    } else if (op == "q") {
      saved_.push_back(fill_);
      savedTransforms_.push_back(ctm_);
      savedClips_.push_back(clip_);
      savedLineWidths_.push_back(lineWidth_);
    } else if (op == "Q" && !saved_.empty()) {
      fill_ = saved_.back();
      saved_.pop_back();
      ctm_ = savedTransforms_.back();
      savedTransforms_.pop_back();
      clip_ = savedClips_.back();
      savedClips_.pop_back();
      lineWidth_ = savedLineWidths_.back();
      savedLineWidths_.pop_back();
    } else if (op == "Tf" && operands_.size() >= 2) {
      const auto font = fonts_.find(operands_[operands_.size() - 2].text);
      font_ =
          font != fonts_.end() ? font->second : PdfFontInfo{operands_[operands_.size() - 2].text};
      size_ = std::stod(operands_.back().text);
    } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
      std::string shown;
      for (const Operand& operand : operands_) {
        if (operand.isString) shown += operand.text;
      }
      runs_.push_back({font_.name, size_, shown, font_.embedded,
                       ctm_.apply(lineStart_.e, lineStart_.f), clip_});
    }
  }

  const std::string& content_;
  const std::map<std::string, PdfFontInfo>& fonts_;
  std::size_t at_ = 0;
  std::vector<Operand> operands_;
  PdfFontInfo font_;
  double size_ = 0;
  std::vector<PdfTextRun> runs_;
  std::array<double, 3> fill_{};              // the fill colour, black at a page's start
  std::vector<std::array<double, 3>> saved_;  // by q, for Q
  std::vector<PdfRectangle> path_;            // the current path's rectangles
  std::vector<PdfRectangle> rectangles_;
  PdfBox clip_;                             // the box around the clip, in page space
  std::vector<PdfBox> savedClips_;          // by q, for Q
  bool clipping_ = false;                   // W came: the path ends as the new clip
  Transform ctm_;                           // the current transform
  std::vector<Transform> savedTransforms_;  // by q, for Q
  double lineWidth_ = 1;                    // as w set it, in the content's own units
  std::vector<double> savedLineWidths_;     // by q, for Q
  Transform lineStart_;                     // the text line matrix
  PdfPoint current_;                        // the current point of the path, in page space
  std::vector<PdfPoint> pathPoints_;        // of the current path, in page space
  std::vector<PdfSegment> pathSegments_;    // the current path's straight pieces
  std::vector<PdfPoint> points_;
  std::vector<PdfSegment> segments_;
};

// Whether the font dictionary's descriptor holds a TrueType program whose data inflates to the
// length it gives.
bool Embedded(const std::string& file, const std::string& font) {
  const std::optional<int> descriptor = ReferenceAfter(font, "FontDescriptor");
  if (!descriptor) return false;
  const std::optional<int> program =
      ReferenceAfter(DictionaryOf(ObjectText(file, *descriptor)), "FontFile2");
  if (!program) return false;
  const std::string object = ObjectText(file, *program);
  std::smatch length;
  const std::string dictionary = DictionaryOf(object);
  if (!std::regex_search(dictionary, length, std::regex(R"(/Length1\s+(\d+))"))) return false;
  const std::optional<std::string> data = StreamData(object);
  return data && !data->empty() && data->size() == std::stoul(length[1].str());
}

// The page's fonts by their resource names ("/F1"), each its /BaseFont.
// The page's fonts by their resource names ("/F1"), each its /BaseFont.
std::map<std::string, PdfFontInfo> FontsOf(const std::string& file, const std::string& page) {
  std::string resources = page;
  if (const auto number = ReferenceAfter(page, "Resources")) {
    resources = DictionaryOf(ObjectText(file, *number));
  }
  std::map<std::string, PdfFontInfo> fonts;
  std::smatch list;
  if (!std::regex_search(resources, list, std::regex(R"(/Font\s*<<([^>]*)>>)"))) return fonts;
  const std::string entries = list[1].str();
  const std::regex entry(R"((/\w+)\s+(\d+)\s+0\s+R)");
  for (auto it = std::sregex_iterator(entries.begin(), entries.end(), entry);
       it != std::sregex_iterator(); ++it) {
    std::smatch base;
    const std::string font = DictionaryOf(ObjectText(file, std::stoi((*it)[2].str())));
    if (std::regex_search(font, base, std::regex(R"(/BaseFont\s*/(?:[A-Z]{6}\+)?([\w-]+))"))) {
      fonts[(*it)[1].str()] = {base[1].str(), Embedded(file, font)};
    }
  }
  return fonts;
}

// The leaves of the page tree under node, in order.
bool CollectPages(const std::string& file, int node, std::vector<std::string>& pages, int depth) {
  const std::string dictionary = DictionaryOf(ObjectText(file, node));
  if (dictionary.find("/Type /Pages") != std::string::npos ||
      dictionary.find("/Type/Pages") != std::string::npos) {
    std::smatch kids;
    if (depth > 32 || !std::regex_search(dictionary, kids, std::regex(R"(/Kids\s*\[([^\]]*)\])"))) {
      return false;
    }
    for (const int kid : ReferencesIn(kids[1].str())) {
      if (!CollectPages(file, kid, pages, depth + 1)) return false;
    }
    return true;
  }
  if (dictionary.find("/Type /Page") == std::string::npos &&
      dictionary.find("/Type/Page") == std::string::npos) {
    return false;
  }
  pages.push_back(dictionary);
  return true;
}

std::optional<PdfPage> ReadPage(const std::string& file, const std::string& dictionary) {
  PdfPage page;
  std::smatch box;
  const std::string number = R"(\s*(-?[\d.]+))";
  if (!std::regex_search(dictionary, box,
                         std::regex("/MediaBox\\s*\\[" + number + number + number + number))) {
    return std::nullopt;
  }
  page.left = std::stod(box[1].str());
  page.bottom = std::stod(box[2].str());
  page.right = std::stod(box[3].str());
  page.top = std::stod(box[4].str());
  const auto contents = ReferenceAfter(dictionary, "Contents");
  if (!contents) return page;
  const std::optional<std::string> content = StreamData(ObjectText(file, *contents));
  if (!content) return std::nullopt;
  ContentReader(*content, FontsOf(file, dictionary)).read(page);
  return page;
}

}  // namespace

std::string PdfCatalogue(const std::string& file) {
  const std::size_t trailer = file.rfind("trailer");
  if (trailer == std::string::npos) return {};
  const std::optional<int> root = ReferenceAfter(file.substr(trailer), "Root");
  return root ? DictionaryOf(ObjectText(file, *root)) : std::string();
}

std::vector<PdfPage> ReadPdfPages(const std::string& file, std::string& error) {
  const std::size_t trailer = file.rfind("trailer");
  const std::optional<int> root =
      trailer == std::string::npos ? std::nullopt : ReferenceAfter(file.substr(trailer), "Root");
  const std::optional<int> tree =
      root ? ReferenceAfter(DictionaryOf(ObjectText(file, *root)), "Pages") : std::nullopt;
  std::vector<std::string> dictionaries;
  if (!tree || !CollectPages(file, *tree, dictionaries, 0)) {
    error = "the file's page tree cannot be followed";
    return {};
  }
  std::vector<PdfPage> pages;
  for (const std::string& dictionary : dictionaries) {
    std::optional<PdfPage> page = ReadPage(file, dictionary);
    if (!page) {
      error = "page " + std::to_string(pages.size() + 1) + " has no readable /MediaBox or content";
      return {};
    }
    pages.push_back(std::move(*page));
  }
  return pages;
}

std::size_t ListedAreaRows(const std::vector<PdfPage>& pages) {
  std::size_t rows = 0;
  for (const PdfPage& page : pages) {
    const bool list = std::any_of(page.texts.begin(), page.texts.end(), [](const PdfTextRun& run) {
      return run.text == "Areas too small for their symbol";
    });
    if (!list) continue;
    rows += static_cast<std::size_t>(
        std::count_if(page.texts.begin(), page.texts.end(), [](const PdfTextRun& run) {
          return run.text.rfind("page ", 0) == 0 && run.text.find(" mm down") != std::string::npos;
        }));
  }
  return rows;
}

}  // namespace tessaro::testing
