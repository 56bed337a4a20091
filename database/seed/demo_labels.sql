-- EPL2 label templates of the demo organisation, for a 76 x 25 mm label (609 x 203 dots).
-- "I8,A,044" selects the 8-bit Windows-1252 character set the labels are sent in. Block markers
-- stay in the label text when their block is kept, so each stands on a comment line (";").

UPDATE [ItemLabelTemplates] SET [ItemLabelTemplateCode] = 'I8,A,044
N
q609
Q203,24
A20,8,0,2,1,1,N,"[company_name]"
A20,32,0,4,1,1,N,"[item_name_line1_22]"
A20,64,0,4,1,1,N,"[item_name_line2_22]"
B20,100,0,1,2,4,56,B,"[item_number]"
;[is_item_priced]
A360,100,0,4,1,1,N,"£[item_price]"
;[/is_item_priced]
;[is_multiple_part_item]
A360,140,0,3,1,1,N,"Part [label_number] of [label_count]"
;[/is_multiple_part_item]
P1', [PrintOneLabelPerPart] = 1
WHERE [ItemLabelTemplateId] = 1;

UPDATE [SoldLabelTemplates] SET [SoldLabelTemplateCode] = 'I8,A,044
N
q609
Q203,24
A20,8,0,4,1,1,R," SOLD "
A160,12,0,3,1,1,N,"[sold_date] [sold_operator]"
A20,44,0,3,1,1,N,"[item_number] [item_name_line1_24]"
A20,72,0,3,1,1,N,"[customer_name] [customer_postcode]"
;[is_delivery_item]
A20,100,0,3,1,1,N,"Delivery [drop_date] [drop_slot]"
A20,128,0,2,1,1,N,"[drop_van]"
;[/is_delivery_item]
;[not_delivery_item]
A20,100,0,3,1,1,N,"Collect from [item_location]"
;[/not_delivery_item]
;[is_multiple_part_item]
A20,160,0,2,1,1,N,"[item_parts_count] parts"
;[/is_multiple_part_item]
B400,120,0,1,2,4,50,N,"[item_number]"
P1'
WHERE [SoldLabelTemplateId] = 1;

UPDATE [options] SET
  [PATLabelTemplate] = 'I8,A,044
N
q406
Q203,24
A10,8,0,3,1,1,N,"[item_elec_test_result] [item_pat_number]"
;[item_elec_passed]
A10,40,0,4,1,1,R," PASSED "
;[/item_elec_passed]
;[item_elec_failed]
A10,40,0,4,1,1,R," FAILED - DO NOT USE "
;[/item_elec_failed]
;[item_elec_not_tested]
A10,40,0,4,1,1,N,"NOT TESTED"
;[/item_elec_not_tested]
A10,80,0,2,1,1,N,"Tested [item_elec_test_date] by [item_elec_tested_by]"
A10,104,0,2,1,1,N,"Retest due [item_elec_retest_date]"
B10,130,0,1,2,4,50,B,"[item_number]"
P1',
  [ServiceLabelTemplate] = 'I8,A,044
N
q609
Q203,24
A20,8,0,2,1,1,N,"[company_name]"
A20,32,0,4,1,1,N,"[service_name]"
A20,64,0,3,1,1,N,"£[service_price_gross]"
B20,100,0,1,2,4,56,B,"S-[service_number]"
P1',
  [ContactLabelTemplate] = 'I8,A,044
N
q609
Q203,24
A20,8,0,2,1,1,N,"[company_name]"
A20,32,0,4,1,1,N,"[contact_name]"
A20,64,0,3,1,1,N,"[contact_type_name]"
;[is_contact_member]
A20,92,0,2,1,1,N,"Member [contact_member_number] until [contact_member_end_date]"
;[/is_contact_member]
;[is_contact_gift_aid_donor]
A400,64,0,3,1,1,R," GIFT AID "
;[/is_contact_gift_aid_donor]
B20,120,0,1,2,4,56,B,"C-[contact_number]"
P1',
  [OperatorLabelTemplate] = 'I8,A,044
N
q609
Q203,24
A20,8,0,2,1,1,N,"[company_name]"
A20,32,0,4,1,1,N,"[operator_name]"
B20,80,0,1,2,4,70,N,"[operator_login_barcode]"
P1'
WHERE [OptionsId] = 1;
