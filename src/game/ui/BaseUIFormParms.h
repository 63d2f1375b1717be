// What an opener passes to a form as its user data: the form's draw order, its opening animation, a
// handler for its buttons and extra data of its own. Parameters travel as a shared pointer in the user
// data, so that dialog parameters (derived) are read as form parameters too.
#pragma once

#include <any>
#include <functional>
#include <memory>

namespace ww {

class BaseUIForm;

class BaseUIFormParms {
public:
    // (sender: the form whose button was pressed, button tag).
    using ButtonCallback = std::function<void(BaseUIForm* sender, int buttonTag)>;

    explicit BaseUIFormParms(ButtonCallback onOtherButtonClick = {}, int sortOrder = 0, int animStyle = 0,
                             std::any userData = {})
        : UserData(std::move(userData)),
          SortOrder(sortOrder),
          AnimStyle(animStyle),
          OnOtherButtonClick(std::move(onOtherButtonClick)) {}
    virtual ~BaseUIFormParms() = default;

    std::any UserData;  // extra data for the specific form (the day id of a daily reward, a view type)
    int SortOrder;      // draw order; higher is drawn above
    int AnimStyle;      // 0 none, 1 fade-in
    ButtonCallback OnOtherButtonClick;  // may be empty

    // The parameters in a form's user data (form or dialog parameters, as shared pointers), else null.
    static std::shared_ptr<BaseUIFormParms> From(const std::any& userData);
};

}  // namespace ww
