/*
 * Resource identifiers of Faxsheet, shared by faxsheet.rc and the C++ code.
 * Plain #defines only, so that windres can read this file as well as the
 * compiler. Control identifiers carry the prefix of their dialog:
 * IDC_DEST_ (Destination Settings page), IDC_COVER_ (Cover Sheet page),
 * IDC_SENDER_ (Sender Information dialog).
 */
#ifndef FAXSHEET_IDS_H
#define FAXSHEET_IDS_H

/* Dialog templates */
#define IDD_SENDER_DIALOG               3100
#define IDD_DESTINATION_PAGE            3800
#define IDD_COVER_PAGE                  3830

/* Bitmaps */
#define IDB_LIST_IMAGES                 3900  /* 80 x 16, five 16 x 16 list images */
#define IDB_PAGE_PORTRAIT               3901  /* 97 x 127, printed page upright */
#define IDB_PAGE_LANDSCAPE              3902  /* 127 x 97, printed page sideways */
/* The same drawn again at twice the size, for displays above 96 DPI */
#define IDB_LIST_IMAGES_LARGE           3903  /* 160 x 32, five 32 x 32 list images */
#define IDB_PAGE_PORTRAIT_LARGE         3904  /* 194 x 254 */
#define IDB_PAGE_LANDSCAPE_LARGE        3905  /* 254 x 194 */

/* Images of IDB_LIST_IMAGES, by position */
#define LIST_IMAGE_GROUP_OPEN           0
#define LIST_IMAGE_GROUP                1
#define LIST_IMAGE_USER                 2
#define LIST_IMAGE_MEMBER               3
#define LIST_IMAGE_TYPED                4
#define LIST_IMAGE_COUNT                5

/* Destination Settings page (IDD_DESTINATION_PAGE) */
#define IDC_DEST_USER_LIST              3801
#define IDC_DEST_ADD                    3802  /* ">" */
#define IDC_DEST_REMOVE                 3803  /* "<" */
#define IDC_DEST_DESTINATION_LIST       3804
#define IDC_DEST_NAME_LABEL             3805
#define IDC_DEST_NAME                   3806
#define IDC_DEST_FAX_LABEL              3807
#define IDC_DEST_FAX                    3808
#define IDC_DEST_USER_GROUP             3809  /* "User/Group List" frame */
#define IDC_DEST_DESTINATION_GROUP      3810  /* "Destination List" frame */
#define IDC_DEST_COUNTER                3811  /* "n / 50" */

/* Cover Sheet page (IDD_COVER_PAGE) */
#define IDC_COVER_PREVIEW_AREA          3001  /* hidden; its rectangle is the preview */
#define IDC_COVER_PREVIEW_GROUP         3004  /* frame around the preview */
#define IDC_COVER_PREVIEW_LINE          3601  /* empty line under the preview */
#define IDC_COVER_STYLE_GROUP           3602  /* "Select Cover Sheet" */
#define IDC_COVER_STYLE                 3604  /* style drop-down list */
#define IDC_COVER_IMAGE_GROUP           3605
#define IDC_COVER_IMAGE_CHECK           3606  /* "Insert Image" */
#define IDC_COVER_IMAGE_PATH_LABEL      3607  /* "File Path:" */
#define IDC_COVER_IMAGE_PATH            3608  /* read-only */
#define IDC_COVER_ZOOM_LABEL            3609  /* "Zoom:" */
#define IDC_COVER_ZOOM                  3610
#define IDC_COVER_X_LABEL               3611  /* "X :" */
#define IDC_COVER_X                     3612
#define IDC_COVER_Y_LABEL               3613  /* "Y :" */
#define IDC_COVER_Y                     3614
#define IDC_COVER_IMAGE_BROWSE          3615  /* "..." */
#define IDC_COVER_PERCENT_LABEL         3616  /* "%" */
#define IDC_COVER_ZOOM_SCROLL           3617
#define IDC_COVER_X_SCROLL              3618
#define IDC_COVER_Y_SCROLL              3619
#define IDC_COVER_INFO_GROUP            3620  /* "Cover Sheet Information" */
#define IDC_COVER_SUBJECT_CHECK         3621  /* "Subject:" */
#define IDC_COVER_SUBJECT               3622
#define IDC_COVER_SENDER_CHECK          3623  /* "Sender:" */
#define IDC_COVER_EDIT_SENDER           3624  /* "Edit..." */
#define IDC_COVER_DATE_TIME_CHECK       3625  /* "Date/Time:" */
#define IDC_COVER_DESTINATIONS_CHECK    3626  /* "Destination List" */
#define IDC_COVER_SHOW_ALL              3627  /* "Show all destinations" */
#define IDC_COVER_SHOW_ONE              3628  /* "Show only one whom received" */

/* Sender Information dialog (IDD_SENDER_DIALOG) */
#define IDC_SENDER_OK                   3002  /* not IDOK: Enter in a box must not close */
#define IDC_SENDER_CANCEL               2     /* IDCANCEL, also sent by Esc and the close box */
#define IDC_SENDER_NAME_LABEL           3102
#define IDC_SENDER_NAME                 3103
#define IDC_SENDER_COMPANY_LABEL        3104
#define IDC_SENDER_COMPANY              3105
#define IDC_SENDER_DEPARTMENT_LABEL     3106
#define IDC_SENDER_DEPARTMENT           3107
#define IDC_SENDER_TELEPHONE_LABEL      3108
#define IDC_SENDER_TELEPHONE            3109
#define IDC_SENDER_FAX_LABEL            3110
#define IDC_SENDER_FAX                  3111
#define IDC_SENDER_EMAIL_LABEL          3112
#define IDC_SENDER_EMAIL                3113
#define IDC_SENDER_ADDRESS_LABEL        3114
#define IDC_SENDER_ADDRESS              3115

/* Strings */
#define IDS_LANGUAGE_MARKER             7999  /* deliberately not in the table: reads as empty */
#define IDS_SENDER_INFORMATION          8011  /* "Sender Information" */
#define IDS_NAME_LABEL                  8012  /* "Name:" */
#define IDS_COMPANY_NAME_LABEL          8013  /* "Company Name:" */
#define IDS_DEPARTMENT_LABEL            8014  /* "Department:" */
#define IDS_TELEPHONE_LABEL             8015  /* "Telephone No.:" */
#define IDS_FAX_NUMBER_LABEL            8016  /* "Fax Number:" */
#define IDS_EMAIL_LABEL                 8017  /* "E-mail Address:" */
#define IDS_ADDRESS_LABEL               8018  /* "Address:" */
#define IDS_DESTINATION_SETTINGS        8042  /* "Destination Settings" */
#define IDS_USER_GROUP_LIST             8043  /* "User/Group List" */
#define IDS_DESTINATION_LIST            8044  /* "Destination List" */
#define IDS_COVER_SHEET                 8045  /* "Cover Sheet" */
#define IDS_SELECT_COVER_SHEET          8046  /* "Select Cover Sheet" */
#define IDS_STYLE_NONE                  8047  /* "No Cover Sheet" */
#define IDS_STYLE_FIRST                 8048  /* "Style 1"; style n is IDS_STYLE_FIRST + n - 1 */
#define IDS_STYLE_LAST                  8056  /* "Style 9" */
#define IDS_INSERT_IMAGE                8057  /* "Insert Image" */
#define IDS_FILE_PATH_LABEL             8058  /* "File Path:" */
#define IDS_ZOOM_LABEL                  8059  /* "Zoom:" */
#define IDS_X_LABEL                     8060  /* "X :" */
#define IDS_Y_LABEL                     8061  /* "Y :" */
#define IDS_COVER_SHEET_INFORMATION     8062  /* "Cover Sheet Information" */
#define IDS_SUBJECT_LABEL               8063  /* "Subject:" */
#define IDS_SENDER_LABEL                8064  /* "Sender:" */
#define IDS_DATE_TIME_LABEL             8065  /* "Date/Time:" */
#define IDS_EDIT_BUTTON                 8066  /* "Edit..." */
#define IDS_ERROR                       8068  /* "Error", caption of every message box */
#define IDS_OK                          8081  /* "OK" */
#define IDS_CANCEL                      8082  /* "Cancel" */
#define IDS_COLUMN_NAME                 8093  /* "Name" */
#define IDS_COLUMN_COMPANY_NAME         8094  /* "Company Name" */
#define IDS_COLUMN_FAX_NUMBER           8097  /* "Fax Number" */
#define IDS_SHOW_ALL_DESTINATIONS       8116  /* "Show all destinations" */
#define IDS_SHOW_ONLY_ONE               8117  /* "Show only one whom received" */
#define IDS_MEMBER_LIMIT                8502  /* "Maximum 50 members can be selected at one time." */
#define IDS_SUBJECT_MISSING             8507  /* "Please enter Subject." */
#define IDS_NO_RECIPIENTS               8508  /* "Please specify recipient users from [Address Book]." */
#define IDS_FAX_NUMBER_MISSING          8509  /* "Please enter [Fax Number]." */
#define IDS_NAME_MISSING                8510  /* "Please enter [Name]. " */
#define IDS_SAVE_FAILED                 8600  /* the settings could not be written */
/* Accessible names and descriptions, for what the screen shows without words */
#define IDS_ADD_TO_DESTINATIONS         8700  /* "Add to Destination List", the name of ">" */
#define IDS_REMOVE_FROM_DESTINATIONS    8701  /* "Remove from Destination List", the name of "<" */
#define IDS_BROWSE_FOR_IMAGE            8702  /* "Browse for Image", the name of "..." */
#define IDS_COVER_PREVIEW               8703  /* "Cover Sheet Preview" */
#define IDS_PREVIEW_WITH_IMAGE          8704  /* "with image" */
#define IDS_PREVIEW_WITHOUT_IMAGE       8705  /* "no image" */
#define IDS_PREVIEW_ONE_RECIPIENT       8706  /* "1 recipient" */
#define IDS_PREVIEW_RECIPIENTS          8707  /* "%d recipients" */

#endif /* FAXSHEET_IDS_H */
